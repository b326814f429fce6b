// Start-up: common controls, settings root, then the main dialog, modally.
#include "app/CGrelkApp.h"

#include "app/CGrelkDlg.h"
#include "platform/MessageCrackers.h"

#include <commctrl.h>

#include <string>

BOOL CGrelkApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey(L"Local AppWizard-Generated Applications");

    CGrelkDlg dlg;
    m_pMainWnd = &dlg;
    const bool failed = dlg.DoModal() == -1;
    const DWORD error = ::GetLastError();
    m_pMainWnd = nullptr; // the dialog object ends with this scope
    if (failed)
    {
        // A failure like any other of the framework's: a message, then the fatal exit code.
        const std::wstring message = L"The main dialog could not be created (system error " +
                                     std::to_wstring(error) + L"). The program will close.";
        AfxAbort(message.c_str());
    }
    return FALSE;
}

const MessageMap* CGrelkApp::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        CommandEntry(ID_HELP, Crack::Command<CWinApp, &CGrelkApp::OnHelp>),
    };
    static const MessageMap map = {CWinApp::GetMessageMap(), entries, std::size(entries)};
    return &map;
}
