// The application object: the framework's entry calls InitInstance on the one instance.
#pragma once

#include "platform/CCmdTarget.h"

#include <string>

#define ID_HELP 0xE146 // the standard Help command

class CWnd;

class CWinApp : public CCmdTarget
{
public:
    // Without a name the application takes its module's file name, less the extension.
    explicit CWinApp(LPCWSTR pszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // FALSE: the application ends without a message loop; TRUE: Run's loop follows.
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    const std::wstring& GetAppName() const { return m_appName; }
    const std::wstring& GetRegistryKey() const { return m_registryKey; }

    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd = nullptr;

protected:
    // Records where settings would live; the program stores none, so nothing is written.
    void SetRegistryKey(LPCWSTR pszRegistryKey) { m_registryKey = pszRegistryKey; }
    void OnHelp(); // the default handler of ID_HELP: the program has no help content

private:
    std::wstring m_appName;
    std::wstring m_registryKey;
};

// The one application object, or null before it is constructed (as in unit tests).
CWinApp* AfxGetApp();

// The program hosts no ActiveX controls, so enabling control containment has nothing to do.
inline void AfxEnableControlContainer() {}

// Shows a fatal error and ends the process with a failure exit code; never returns.
[[noreturn]] void AfxAbort(LPCWSTR pszMessage);
