// The commands' helper grelkctl.exe as the run command uses it: a sub-command it does not know
// ends it with 2 at once, an activation that the screen never shows fails, and a dialog painted
// again is told from its first paint.
#include "harness/Bounds.h"
#include "harness/DemoPaintCheck.h"
#include "harness/GrelkProcess.h"
#include "harness/WinePath.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// grelkctl.exe with `arguments`: its exit code, or STILL_ACTIVE if it did not end within
// `timeoutMs`.
DWORD RunGrelkctl(const std::wstring& arguments, DWORD timeoutMs)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    std::wstring commandLine = L"\"" + WinePath(GRELKCTL_EXE) + L"\" " + arguments;
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return static_cast<DWORD>(-1);
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    else if (TerminateProcess(info.hProcess, 99))
        WaitForSingleObject(info.hProcess, kEndBoundMs);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code;
}

struct RefusedCase
{
    const wchar_t* arguments;
    const char* why;
};

// clang-format off
const RefusedCase kRefused[] = {
    {L"",                  "no sub-command"},
    {L"frobnicate",        "a sub-command it does not know"},
    {L"click",             "click without a control id"},
    {L"click OK",          "a control id that is no number"},
    {L"activate 0",        "a wait of no time"},
    {L"activate soon",     "a wait that is no number"},
    {L"wait-painted 5",    "an argument wait-painted does not take"},
    {L"shows-first 1",     "an argument shows-first does not take"},
    {L"check-size now",    "a scale that is no number"},
    {L"check-size 95",     "a scale below 96 dpi"},
    {L"check-size 481",    "a scale above 480 dpi"},
    {L"check-size 144 2",  "two scales"},
    {L"client-size 144",   "an argument client-size does not take"},
};
// clang-format on

// Hidden for good. A dialog box's loop shows its dialog the first time its queue is empty, which
// can come after the screen shows the first paint and so undo a hide sent just before (seen
// under Wine on a loaded machine); a hide still in place after two round trips through that
// loop stays.
bool HideForGood(HWND hDialog)
{
    const ULONGLONG deadline = GetTickCount64() + kWindowBoundMs;
    do
    {
        ShowWindow(hDialog, SW_HIDE);
        for (int trip = 0; trip < 2; ++trip)
        {
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(hDialog, WM_NULL, 0, 0, SMTO_NORMAL, kWindowBoundMs, &ignored);
        }
        if (!IsWindowVisible(hDialog))
            return true;
    } while (GetTickCount64() < deadline);
    return false;
}
} // namespace

// No Grelk runs here: a known sub-command would wait for its dialog (the bound for a window)
// before it fails, so an exit code within half of that shows that the command line was refused
// first.
TEST(Grelkctl, RefusesACommandLineItDoesNotKnowWith2AtOnce)
{
    for (const RefusedCase& c : kRefused)
    {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(RunGrelkctl(c.arguments, kWindowBoundMs / 2), 2u);
    }
}

// The dialog hidden before grelkctl looks: it never becomes the foreground window, the wait runs
// out, and the activation fails rather than passing unseen.
TEST(Grelkctl, ActivateFailsWhenTheCaptionNeverShowsActive)
{
    GrelkProcess grelk(GRELK_EXE);
    const HWND hDialog = grelk.WaitForPaintedDialog();
    ASSERT_NE(hDialog, nullptr) << "Grelk showed no complete first paint";
    ASSERT_TRUE(HideForGood(hDialog)) << "the dialog was shown again after every hide";
    EXPECT_EQ(RunGrelkctl(L"activate 2", kPaintBoundMs), 1u);
    // Shown again, the same activation succeeds: the failure above was the hidden dialog's.
    ShowWindow(hDialog, SW_SHOW);
    EXPECT_EQ(RunGrelkctl(L"activate", 2 * kPaintBoundMs), 0u);
}

// Invalidated as an X expose invalidates it, the dialog is painted again with the program's next
// walk: once the screen shows that paint, shows-first must not take it for the first. (That it
// takes the first paint for the first, every headless run command's screenshot shows.)
TEST(Grelkctl, ShowsFirstTellsALaterPaintFromTheFirst)
{
    GrelkProcess grelk(GRELK_EXE);
    const HWND hDialog = grelk.WaitForPaintedDialog();
    ASSERT_NE(hDialog, nullptr) << grelk.Missed();
    RedrawWindow(hDialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    DemoPaintCheck check;
    const DWORD start = GetTickCount();
    bool repainted = false;
    while (!repainted && GetTickCount() - start < kPaintBoundMs)
    {
        repainted = check.Complete(hDialog) && check.ShownPaint() > 1;
        if (!repainted)
            Sleep(20);
    }
    ASSERT_TRUE(repainted) << "the screen never showed the dialog's second paint";
    EXPECT_EQ(RunGrelkctl(L"shows-first", 2 * kPaintBoundMs), 3u);
}
