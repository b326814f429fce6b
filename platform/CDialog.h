// A modal dialog built from a template, with one dialog procedure that forwards to the object.
#pragma once

#include "platform/CWnd.h"

#include <vector>

class CDataExchange;

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog until EndDialog; IDOK or IDCANCEL, or -1 if it could not be created.
    // With no parent, the application's main window (if any, and not this) owns it. A top-level
    // dialog that OnInitDialog does not move opens centred: over its owner when it has a visible
    // one, otherwise on the work area of its monitor, and always kept inside that work area.
    INT_PTR DoModal();
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Binds control nIDC to rControl until the window is destroyed (DDX_Control's binding).
    void AttachControl(int nIDC, CWnd& rControl);

protected:
    // Exchanges data into the controls; TRUE leaves the focus to the system.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();     // IDOK, also Enter: exchange data, end with IDOK
    virtual void OnCancel(); // IDCANCEL, also Esc and Close: end with IDCANCEL
    const MessageMap* GetMessageMap() const override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CenterWindow();
    void DetachControls();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    std::vector<CWnd*> m_controls; // bound by AttachControl, released with the window
};
