// The application object's registration, defaults and fatal-error exit.
#include "platform/CWinApp.h"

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
}

CWinApp::CWinApp(LPCWSTR pszAppName)
    : m_hInstance(::GetModuleHandleW(nullptr)),
      m_appName(pszAppName ? pszAppName : ModuleBaseName())
{
    if (AppSlot() == nullptr)
        AppSlot() = this;
}

CWinApp::~CWinApp()
{
    if (AppSlot() == this)
        AppSlot() = nullptr;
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
    if (pApp != nullptr)
        pApp->m_bAborting = true;
    ::MessageBoxW(nullptr, pszMessage, pApp != nullptr ? pApp->GetAppName().c_str() : L"Error",
                  MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ::ExitProcess(3);
}

bool AfxIsAborting()
{
    const CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_bAborting;
}
