// Grelk.exe as a process, driven from this one: how it ends, its first walk, the registry.
#include "res/resource.h"
#include "support/Colours.h"
#include "support/DemoPixels.h"
#include "support/FrameCapture.h"
#include "support/GrelkProcess.h"

#include <gtest/gtest.h>

namespace
{
// The texts of a message box's controls, run together.
std::wstring BoxText(HWND hBox)
{
    std::wstring texts;
    for (HWND h = GetWindow(hBox, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    {
        wchar_t text[256] = {};
        GetWindowTextW(h, text, 256);
        texts += text;
    }
    return texts;
}
}

TEST(GrelkProcess, EachWayOfClosingEndsTheProcessWithNothingLeft)
{
    struct Way
    {
        const char* name;
        void (*act)(HWND);
    };
    const Way ways[] = {
        {"OK", [](HWND h) { PostMessageW(GetDlgItem(h, IDOK), BM_CLICK, 0, 0); }},
        {"Cancel", [](HWND h) { PostMessageW(GetDlgItem(h, IDCANCEL), BM_CLICK, 0, 0); }},
        {"Close", [](HWND h) { PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Way& way : ways)
    {
        GrelkProcess grelk(GRELK_EXE);
        HWND hDialog = grelk.WaitForPaintedDialog();
        ASSERT_NE(hDialog, nullptr) << way.name;
        way.act(hDialog);
        EXPECT_EQ(grelk.WaitForExit(), 0u) << way.name;
        EXPECT_EQ(grelk.FindDialog(), nullptr) << way.name;
    }
}

TEST(GrelkProcess, TwoRunsDrawTheSameFirstWalk)
{
    std::unique_ptr<MemorySurface> walks[2];
    for (auto& walk : walks)
    {
        GrelkProcess grelk(GRELK_EXE);
        HWND hDialog = grelk.WaitForPaintedDialog();
        ASSERT_NE(hDialog, nullptr);
        walk = CaptureFromScreen(GetDlgItem(hDialog, IDC_FRAME_WALK));
        PostMessageW(GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(grelk.WaitForExit(), 0u);
    }
    EXPECT_TRUE(*walks[0] == *walks[1]);
    // Not two blank frames: the first walk, as worked out for the frame.
    const DemoPixels::BlackRow& row = DemoPixels::kFirstWalkSmall;
    EXPECT_EQ(walks[0]->Count(kBlack, row.pixels), row.count);
}

TEST(GrelkProcess, ARunStoresNothingUnderTheSettingsRoot)
{
    {
        GrelkProcess grelk(GRELK_EXE);
        HWND hDialog = grelk.WaitForPaintedDialog();
        ASSERT_NE(hDialog, nullptr);
        PostMessageW(GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(grelk.WaitForExit(), 0u);
    }
    HKEY hKey = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Local AppWizard-Generated Applications",
                            0, KEY_READ, &hKey),
              ERROR_FILE_NOT_FOUND);
}

TEST(GrelkProcess, RunningOutOfMemoryInAPaintEndsWithAMessageAndAFailureCode)
{
    HANDLE hFail = CreateEventW(nullptr, TRUE, FALSE, L"GrelkTestOutOfMemory");
    GrelkProcess grelk(GRELK_OOM_EXE);
    HWND hDialog = grelk.WaitForPaintedDialog();
    ASSERT_NE(hDialog, nullptr);

    SetEvent(hFail);
    InvalidateRect(hDialog, nullptr, FALSE); // the program paints from its own loop
    HWND hBox = nullptr;
    for (int i = 0; i < 100 && hBox == nullptr; ++i, Sleep(50))
        hBox = grelk.FindDialog(L"grelk_oom"); // the message box, titled with the program's name
    ASSERT_NE(hBox, nullptr);
    EXPECT_NE(BoxText(hBox).find(L"not enough memory"), std::wstring::npos);

    // Paints that arrive under the message would fail again: they must not stack a second one.
    for (int i = 0; i < 3; ++i, Sleep(200))
        InvalidateRect(hDialog, nullptr, FALSE);
    EXPECT_EQ(grelk.Dialogs(L"grelk_oom").size(), 1u);

    PostMessageW(GetDlgItem(hBox, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(grelk.WaitForExit(), 3u); // a failure, not the 0 of a normal end
    EXPECT_EQ(grelk.FindDialog(), nullptr);
    CloseHandle(hFail);
}

TEST(GrelkProcess, AFailureThatIsNoStandardExceptionEndsWithAMessageAndAFailureCode)
{
    GrelkProcess program(GRELK_FAULT_EXE);
    HWND hBox = nullptr;
    for (int i = 0; i < 100 && hBox == nullptr; ++i, Sleep(50))
        hBox = program.FindDialog(L"grelk_fault");
    ASSERT_NE(hBox, nullptr);
    EXPECT_NE(BoxText(hBox).find(L"unexpected error"), std::wstring::npos);
    PostMessageW(GetDlgItem(hBox, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 3u);
}
