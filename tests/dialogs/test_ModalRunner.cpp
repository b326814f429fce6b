// The modal runner's own promises, which every in-process dialog test rests on: the body runs in
// the loop of the shown dialog, and a dialog that never shows ends instead of holding the suite.
#include "support/ModalRunner.h"

#include "res/resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace
{
// The About box's template, kept from ever showing: each attempt to show it loses its show flag.
class CNeverShownDlg : public CDialog
{
public:
    CNeverShownDlg() : CDialog(IDD_ABOUTBOX) {}

protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = CDialog::OnInitDialog();
        SetWindowSubclass(GetSafeHwnd(), KeepHidden, 0, 0);
        return result;
    }

private:
    static LRESULT CALLBACK KeepHidden(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR)
    {
        if (message == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
        else if (message == WM_NCDESTROY)
            RemoveWindowSubclass(hWnd, KeepHidden, 0);
        return DefSubclassProc(hWnd, message, wParam, lParam);
    }
};
}

TEST(ModalRunner, RunsTheBodyOnTheShownDialogAndEndsItIfLeftOpen)
{
    CDialog dialog(IDD_ABOUTBOX);
    HWND seen = nullptr;
    bool visible = false;
    const INT_PTR result = ModalRunner::Run(dialog, [&](HWND h) {
        seen = h;
        visible = IsWindowVisible(h) != FALSE;
    });
    EXPECT_EQ(result, ModalRunner::kLeftOpen);
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(visible);
}

TEST(ModalRunner, ADialogThatNeverShowsIsEndedAtTheDeadlineWithoutTheBody)
{
    CNeverShownDlg dialog;
    bool bodyRan = false;
    const INT_PTR result = ModalRunner::Run(
        dialog, [&](HWND) { bodyRan = true; }, 300);
    EXPECT_EQ(result, ModalRunner::kNeverShown);
    EXPECT_FALSE(bodyRan);
}
