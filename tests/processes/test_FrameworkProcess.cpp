// Programs of the framework that fail, started as processes of their own: each must end with a
// message and a failure code, never silently nor with the code of a normal close.
#include "harness/GrelkProcess.h"
#include "harness/ScreenCopy.h"
#include "platform/CWinApp.h"
#include "res/resource.h"
#include "support/PostedWork.h"
#include "support/WindowTexts.h"

#include <gtest/gtest.h>

#include <string>

TEST(FrameworkProcess, BindingAControlTheDialogLacksEndsWithItsIdAndDrawsNothing)
{
    // The screen's top-left corner, where a surface bound to no window draws.
    const RECT corner = {0, 0, 240, 240};
    ScreenCopy before, during;
    const MemorySurface& shownBefore = before.Take(corner);
    GrelkProcess program(GRELK_UNBOUND_EXE);
    HWND hBox = program.WaitForDialog(L"grelk_unbound");
    EXPECT_TRUE(during.Take(corner) == shownBefore) << "the screen's corner changed";
    ASSERT_NE(hBox, nullptr) << program.Missed();
    EXPECT_NE(BoxText(hBox).find(std::to_wstring(IDC_FRAME_SINE)), std::wstring::npos);
    // Owned by the program's main dialog, which is still being made (and so not yet shown).
    EXPECT_EQ(Caption(GetWindow(hBox, GW_OWNER)), L"About Grelk");
    PostMessageW(GetDlgItem(hBox, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(program.WaitForExit(), kFatalExitCode) << program.Missed();
}

TEST(FrameworkProcess, AFailureOutsideEveryDialogEndsWithAMessageAndTheFatalCode)
{
    const struct
    {
        const wchar_t* exe;
        const wchar_t* title;
        const wchar_t* text;
    } cases[] = {
        // clang-format off
        {GRELK_THROW_CTOR_EXE, L"grelk_throw_ctor", L"unexpected error"},       // the application's constructor
        {GRELK_THROW_RUN_EXE,  L"grelk_throw_run",  L"not enough memory"},      // Run, out of memory
        {GRELK_NO_DIALOG_EXE,  L"grelk_no_dialog",  L"main dialog could not"},  // Grelk without its resources
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.title, c.title + wcslen(c.title)));
        GrelkProcess program(c.exe);
        HWND hBox = program.WaitForDialog(c.title);
        ASSERT_NE(hBox, nullptr) << program.Missed();
        EXPECT_NE(BoxText(hBox).find(c.text), std::wstring::npos);
        EXPECT_EQ(GetWindow(hBox, GW_OWNER), nullptr); // no main window to own it
        PostMessageW(GetDlgItem(hBox, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(program.WaitForExit(), kFatalExitCode) << program.Missed();
    }
}

// A button's focus notifications, posted from another process as any program could, leave Grelk
// running; a click then ends it as a normal close.
TEST(FrameworkProcess, GrelkIgnoresItsButtonsFocusNotifications)
{
    GrelkProcess grelk(GRELK_EXE);
    HWND hDialog = grelk.WaitForPaintedDialog();
    ASSERT_NE(hDialog, nullptr) << grelk.Missed();
    for (const int id : {IDOK, IDCANCEL})
        for (const WORD code : {BN_SETFOCUS, BN_KILLFOCUS})
            PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(id, code),
                         reinterpret_cast<LPARAM>(GetDlgItem(hDialog, id)));
    EXPECT_EQ(WaitForPostedWork(hDialog), "");
    EXPECT_TRUE(IsWindow(hDialog));
    PostMessageW(GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(grelk.WaitForExit(), 0u) << grelk.Missed();
}
