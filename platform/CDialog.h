// A modal dialog built from a template, with one dialog procedure that forwards to the object.
#pragma once

#include "platform/CWnd.h"

#include <vector>

class CDataExchange;

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog until EndDialog; IDOK or IDCANCEL, or -1 if it could not be created or if
    // this object is already running (which it then leaves as it is).
    // With no parent, the application's main window (if any, and not this) owns it. A top-level
    // dialog opens where its template puts it when the template asks for a place (DS_CENTER,
    // DS_CENTERMOUSE, DS_ABSALIGN, or a position other than 0,0). Otherwise, unless OnInitDialog
    // moves it, it opens centred: over its owner when the owner is visible and not minimized,
    // else on the work area of the owner's monitor (a minimized owner's: where it would be
    // restored), or of its own monitor when it has no owner; always inside that work area.
    INT_PTR DoModal();
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    // Exchanges data into the controls; TRUE leaves the focus to the system.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();     // IDOK, also Enter: exchange data, end with IDOK
    virtual void OnCancel(); // IDCANCEL, also Esc and Close: end with IDCANCEL
    const MessageMap* GetMessageMap() const override;

private:
    // Binds control nIDC to rControl until the window is destroyed; a dialog without that
    // control is a programming error that ends the program. Only DDX_Control binds.
    void AttachControl(int nIDC, CWnd& rControl);
    friend void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool TemplateAsksForPlace() const;
    void CenterWindow();
    void DetachControls();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    std::vector<CWnd*> m_controls; // bound by AttachControl, released with the window
};
