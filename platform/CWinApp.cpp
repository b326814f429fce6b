// The application object's registration, defaults and fatal-error exit.
#include "platform/CWinApp.h"

#include "platform/CWnd.h"

#include <exception>
#include <new>

namespace
{
// The registration of the one application object, which is itself the program's only global.
CWinApp*& AppSlot()
{
    static CWinApp* pApp = nullptr;
    return pApp;
}

std::wstring ModuleBaseName()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path);
    name.erase(0, name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.find_last_of(L'.'));
}

// What escapes the application object's constructor (which runs before the entry point, so no
// handler of ours encloses it) or anything else reaching std::terminate ends through the same
// fatal path as a failure in the dialog procedure or the entry point.
[[noreturn]] void OnTerminate()
{
    AfxAbortCurrentException();
}
}

CWinApp::CWinApp(LPCWSTR pszAppName)
    : m_hInstance(::GetModuleHandleW(nullptr)),
      m_appName(pszAppName ? pszAppName : ModuleBaseName())
{
    if (AppSlot() == nullptr)
    {
        AppSlot() = this;
        m_previousTerminate = std::set_terminate(OnTerminate);
    }
}

CWinApp::~CWinApp()
{
    if (AppSlot() == this)
    {
        AppSlot() = nullptr;
        std::set_terminate(m_previousTerminate);
    }
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return 0;
}

void CWinApp::OnHelp()
{
}

CWinApp* AfxGetApp()
{
    return AppSlot();
}

void AfxAbort(LPCWSTR pszMessage)
{
    CWinApp* pApp = AfxGetApp();
    HWND hOwner = nullptr;
    if (pApp != nullptr)
    {
        pApp->m_bAborting = true;
        if (pApp->m_pMainWnd != nullptr)
            hOwner = pApp->m_pMainWnd->GetSafeHwnd();
    }
    // Owned by the main window, so that it stays above it (and above the disabled dialog while
    // another is modal), and made the foreground window so that it is seen and takes the keys.
    ::MessageBoxW(hOwner, pszMessage, pApp != nullptr ? pApp->GetAppName().c_str() : L"Error",
                  MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    ::ExitProcess(kFatalExitCode);
}

void AfxAbortCurrentException()
{
    try
    {
        if (std::current_exception())
            throw;
    }
    catch (const std::bad_alloc&)
    {
        AfxAbort(L"There is not enough memory to go on. The program will close.");
    }
    catch (...)
    {
    }
    AfxAbort(L"An unexpected error occurred. The program will close.");
}

bool AfxIsAborting()
{
    const CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_bAborting;
}
