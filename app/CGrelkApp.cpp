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
    dlg.DoModal();
    m_pMainWnd = nullptr; // the dialog object ends with this scope
    return FALSE;
}

const MessageMap* CGrelkApp::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        {WM_COMMAND, ID_HELP, Crack::Void<CWinApp, &CGrelkApp::OnHelp>},
    };
    static const MessageMap map = {CWinApp::GetMessageMap(), entries, std::size(entries)};
    return &map;
}
