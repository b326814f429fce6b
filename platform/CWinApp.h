// The application object: the framework's entry calls InitInstance on the one instance.
#pragma once

#include "platform/CCmdTarget.h"

#include <exception>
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
    bool m_bAborting = false; // AfxAbort's message is up: the process ends when it closes

protected:
    // Records where settings would live; the program stores none, so nothing is written.
    void SetRegistryKey(LPCWSTR pszRegistryKey) { m_registryKey = pszRegistryKey; }
    void OnHelp(); // the default handler of ID_HELP: the program has no help content

private:
    std::wstring m_appName;
    std::wstring m_registryKey;
    std::terminate_handler m_previousTerminate = nullptr; // given back when this object ends
};

// The one application object, or null before it is constructed (as in unit tests).
CWinApp* AfxGetApp();

// The program hosts no ActiveX controls, so enabling control containment has nothing to do.
inline void AfxEnableControlContainer()
{
}

// The exit code of a program ended by AfxAbort.
constexpr UINT kFatalExitCode = 3;

// Shows a fatal error, owned by the main window if there is one, and ends the process with
// kFatalExitCode; never returns. While the message is up, the program's dialogs leave every
// message to the system (AfxIsAborting), so that what failed cannot run and fail again under it
// and stack a second message.
[[noreturn]] void AfxAbort(LPCWSTR pszMessage);
bool AfxIsAborting();

// AfxAbort with the message for the exception being handled (out of memory, or any other), or
// for none; called from a catch-all, a barrier where nothing may pass.
[[noreturn]] void AfxAbortCurrentException();
