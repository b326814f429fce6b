// Start-up: common controls, settings root, then the main dialog, modally.
#include "app/CGrelkApp.h"

#include "app/CGrelkDlg.h"
#include "platform/MessageCrackers.h"

#include <commctrl.h>

BOOL CGrelkApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey(L"Local AppWizard-Generated Applications");

    CGrelkDlg dlg;
    m_pMainWnd = &dlg;
    m_bDialogFailed = dlg.DoModal() == -1;
    m_pMainWnd = nullptr; // the dialog object ends with this scope
    return FALSE;
}

int CGrelkApp::ExitInstance()
{
    // A main dialog that could not be created is a failure, not the 0 of a normal close.
    return m_bDialogFailed ? 1 : CWinApp::ExitInstance();
}

const MessageMap* CGrelkApp::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        CommandEntry(ID_HELP, Crack::Command<CWinApp, &CGrelkApp::OnHelp>),
    };
    static const MessageMap map = {CWinApp::GetMessageMap(), entries, std::size(entries)};
    return &map;
}
