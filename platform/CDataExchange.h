// The context of one data exchange between a dialog and its members.
#pragma once

#include <windows.h>

class CDialog;
class CWnd;

class CDataExchange
{
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }

    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CDialog* m_pDlgWnd;
};

// Binds a dialog control to a member the first time; later exchanges leave the binding alone.
// The binding ends when the dialog's window is destroyed, so the dialog object can run again.
// A dialog without control nIDC is a programming error: the program ends with a message that
// names the id (AfxAbort), rather than leave a member bound to no window.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
