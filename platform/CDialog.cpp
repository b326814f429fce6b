// Modal dialogs: the dialog procedure, message-map dispatch, centring, control binding and the
// default OK and Cancel.
#include "platform/CDialog.h"

#include "platform/CDataExchange.h"
#include "platform/CWinApp.h"
#include "platform/DialogPlacement.h"
#include "platform/MessageCrackers.h"

#include <string>

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

INT_PTR CDialog::DoModal()
{
    if (GetSafeHwnd() != nullptr)
        return -1; // already running: its window and bound controls stay as they are
    CWnd* pOwner = m_pParentWnd;
    if (pOwner == nullptr && AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd != this)
        pOwner = AfxGetApp()->m_pMainWnd;
    const HWND hOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nIDTemplate), hOwner,
                             DialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(GetSafeHwnd(), nResult);
}

void CDialog::AttachControl(int nIDC, CWnd& rControl)
{
    HWND hControl = ::GetDlgItem(GetSafeHwnd(), nIDC);
    if (hControl == nullptr)
    {
        // Unbound, the control would draw on the whole screen (a null window's surface).
        const std::wstring message = L"The dialog has no control with id " + std::to_wstring(nIDC) +
                                     L". The program will close.";
        AfxAbort(message.c_str());
    }
    rControl.Attach(hControl);
    m_controls.push_back(&rControl);
}

void CDialog::DetachControls()
{
    for (CWnd* pControl : m_controls)
        pControl->Detach();
    m_controls.clear();
}

bool CDialog::TemplateAsksForPlace() const
{
    return ::TemplateAsksForPlace(ReadTemplatePlace(::GetModuleHandleW(nullptr), m_nIDTemplate));
}

void CDialog::CenterWindow()
{
    const HWND hWnd = GetSafeHwnd();
    if (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)
        return;
    // An ownerless dialog keeps the monitor the system opened it on: the one the program was
    // started on, which is where the user looks for it.
    const HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
    const RECT reference = PlacementReference(hWnd, hOwner);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromRect(&reference, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // Over the owner when it can be seen; otherwise nothing to centre over but the work area.
    const bool overOwner = hOwner != nullptr && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner);
    const RECT& area = overOwner ? reference : work;

    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    const POINT at = CentredPlace(area, rect, work);
    ::SetWindowPos(hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

const MessageMap* CDialog::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        CommandEntry(IDOK, Crack::Command<CDialog, &CDialog::OnOK>),
        CommandEntry(IDCANCEL, Crack::Command<CDialog, &CDialog::OnCancel>),
    };
    static const MessageMap map = {CWnd::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        // Centred once OnInitDialog has run, before the dialog is first shown, unless it moved it
        // or the template has put it where it asks.
        RECT before, after;
        ::GetWindowRect(GetSafeHwnd(), &before);
        const BOOL result = OnInitDialog();
        ::GetWindowRect(GetSafeHwnd(), &after);
        if (after.left == before.left && after.top == before.top && !TemplateAsksForPlace())
            CenterWindow();
        return result;
    }

    LRESULT result = 0;
    bool handled = OnWndMsg(message, wParam, lParam, &result);
    if (!handled && message == WM_COMMAND && AfxGetApp() != nullptr)
        // Commands that the dialog leaves go to the application.
        handled = AfxGetApp()->OnWndMsg(message, wParam, lParam, &result);
    if (!handled)
        return FALSE; // the system's default dialog handling

    // The dialog-procedure return rule: these messages return their result directly; all
    // others return TRUE and leave the result in DWLP_MSGRESULT.
    switch (message)
    {
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return result;
    default:
        ::SetWindowLongPtrW(GetSafeHwnd(), DWLP_MSGRESULT, result);
        return TRUE;
    }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        reinterpret_cast<CDialog*>(lParam)->Attach(hWnd);
    }
    CDialog* pDialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    if (pDialog == nullptr || AfxIsAborting())
        return FALSE; // before WM_INITDIALOG, or while a fatal error is shown: the system's default

    // No exception may cross into the system's C code: a failure ends the program with a message.
    try
    {
        const INT_PTR result = pDialog->HandleMessage(message, wParam, lParam);
        if (message == WM_NCDESTROY)
        {
            ::SetWindowLongPtrW(hWnd, DWLP_USER, 0);
            pDialog->DetachControls();
            pDialog->Detach();
        }
        return result;
    }
    catch (...)
    {
        AfxAbortCurrentException();
    }
}
