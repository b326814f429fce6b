// A modal dialog built from a template, with one dialog procedure that forwards to the object.
#pragma once

#include "platform/CWnd.h"

class CDataExchange;

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog until EndDialog; IDOK or IDCANCEL, or -1 if it could not be created.
    // With no parent, the application's main window (if any, and not this) owns it.
    INT_PTR DoModal();
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    virtual BOOL OnInitDialog(); // exchanges data into the controls; TRUE leaves the focus to the system
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();     // IDOK, also Enter: exchange data, end with IDOK
    virtual void OnCancel(); // IDCANCEL, also Esc and Close: end with IDCANCEL
    const MessageMap* GetMessageMap() const override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};
