// The modal runner's own promises, which every in-process dialog test rests on: the body runs in
// the loop of the shown dialog, and a dialog that never shows ends instead of holding the suite
// and fails the test that ran it.
#include "support/ModalRunner.h"

#include "res/resource.h"

#include <commctrl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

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

// The About box's template, ended before it is first shown.
class CEndedAtOnceDlg : public CDialog
{
public:
    CEndedAtOnceDlg() : CDialog(IDD_ABOUTBOX) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        EndDialog(IDCANCEL);
        return TRUE;
    }
};

const UINT kNoSuchTemplate = 9999;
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

// Each way a dialog can keep the body from running fails the test, naming the way; the
// failures are caught here so that this test can check them.
TEST(ModalRunner, ADialogWhoseBodyNeverRunsFailsTheTestWithTheReason)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<CDialog>()> make;
        INT_PTR result;
        const char* reason;
    } cases[] = {
        // clang-format off
        {"a template that does not exist",
         [] { return std::make_unique<CDialog>(kNoSuchTemplate); }, -1,                       "could not run the dialog"},
        {"a dialog ended before it showed",
         [] { return std::make_unique<CEndedAtOnceDlg>(); },        IDCANCEL,                 "ended with 2 before it showed"},
        {"a dialog that never shows",
         [] { return std::make_unique<CNeverShownDlg>(); },         ModalRunner::kNeverShown, "did not show within 300 ms"},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CDialog> dialog = c.make();
        bool bodyRan = false;
        INT_PTR result = 0;
        EXPECT_NONFATAL_FAILURE(result = ModalRunner::Run(
                                    *dialog, [&](HWND) { bodyRan = true; }, 300),
                                c.reason);
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(bodyRan);
    }
}
