// Grelk.exe as a process, driven from this one: how it ends, its first walk, the registry.
#include "harness/Colours.h"
#include "harness/DemoPaintCheck.h"
#include "harness/DialogLayout.h"
#include "harness/FrameCapture.h"
#include "harness/GrelkProcess.h"
#include "harness/LiveLayout.h"
#include "harness/UnderWine.h"
#include "res/resource.h"
#include "support/DemoPixels.h"
#include "support/PostedWork.h"
#include "support/WindowTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A registry key opened for reading, closed with the scope.
class RegistryKey
{
public:
    RegistryKey(HKEY hParent, const wchar_t* name)
    {
        if (RegOpenKeyExW(hParent, name, 0, KEY_READ, &m_hKey) != ERROR_SUCCESS)
            m_hKey = nullptr;
    }
    ~RegistryKey()
    {
        if (m_hKey != nullptr)
            RegCloseKey(m_hKey);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

// The key and everything under it as text: each value's name, type and bytes, then each subkey
// in the same way; "absent" if the key does not exist.
std::wstring Snapshot(HKEY hParent, const wchar_t* name)
{
    const RegistryKey key(hParent, name);
    if (key.Get() == nullptr)
        return L"absent";
    std::wstring text = L"{";
    for (DWORD i = 0;; ++i)
    {
        wchar_t valueName[16384];
        DWORD nameLength = 16384, type = 0;
        BYTE data[4096];
        DWORD size = sizeof(data);
        const LONG status =
            RegEnumValueW(key.Get(), i, valueName, &nameLength, nullptr, &type, data, &size);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        text +=
            L" value " + std::wstring(valueName, nameLength) + L" type " + std::to_wstring(type);
        if (status != ERROR_SUCCESS)
        {
            text += L" unread (" + std::to_wstring(status) + L")";
            continue;
        }
        for (DWORD b = 0; b < size; ++b)
            text += L" " + std::to_wstring(data[b]);
    }
    for (DWORD i = 0;; ++i)
    {
        wchar_t subkey[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key.Get(), i, subkey, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        text += L" key " + std::wstring(subkey, length) + L" " + Snapshot(key.Get(), subkey);
    }
    return text + L" }";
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
        ASSERT_NE(hDialog, nullptr) << way.name << ": " << grelk.Missed();
        way.act(hDialog);
        EXPECT_EQ(grelk.WaitForExit(), 0u) << way.name << ": " << grelk.Missed();
        EXPECT_EQ(grelk.FindDialog(), nullptr) << way.name;
    }
}

namespace
{
// One run's walk frame as its first paint shows it on screen. Under Wine 10 a new dialog is now
// and then painted twice (an X expose that comes in once the first paint has begun), and every
// paint draws the next walk: a run whose screen shows a later paint once the frame is captured
// (paints only follow one another) is started anew.
std::unique_ptr<MemorySurface> CaptureFirstWalk(std::string& mismatch)
{
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        GrelkProcess grelk(GRELK_EXE);
        HWND hDialog = grelk.WaitForPaintedDialog();
        if (hDialog == nullptr)
        {
            ADD_FAILURE() << grelk.Missed();
            return nullptr;
        }
        mismatch = LayoutMismatch(hDialog);
        auto walk = CaptureFromScreen(GetDlgItem(hDialog, IDC_FRAME_WALK));
        const int paint = DemoPaintCheck().WaitForPaint(hDialog, kPaintBoundMs);
        PostMessageW(GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(grelk.WaitForExit(), 0u) << grelk.Missed();
        if (paint == 1)
            return walk;
        EXPECT_NE(paint, 0) << "the screen no longer showed the dialog's complete paint";
    }
    ADD_FAILURE() << "three runs in a row showed a later paint than the first";
    return nullptr;
}
} // namespace

TEST(GrelkProcess, TwoRunsDrawTheSameFirstWalk)
{
    std::unique_ptr<MemorySurface> walks[2];
    std::string mismatch;
    for (auto& walk : walks)
    {
        walk = CaptureFirstWalk(mismatch);
        ASSERT_NE(walk, nullptr);
    }
    EXPECT_TRUE(*walks[0] == *walks[1]);
    if (!mismatch.empty() && !RunningUnderWine())
        GTEST_SKIP() << "the walk's hand-worked pixels need the layout: " << mismatch;
    // Not two blank frames: the first walk, as worked out for the frame.
    const DemoPixels::BlackRow& row = DemoPixels::kFirstWalkSmall;
    EXPECT_EQ(walks[0]->Count(kBlack, row.pixels), row.count);
}

// The program names a settings root and never writes there: whatever another program keeps under
// it, a run leaves it as it was.
TEST(GrelkProcess, ARunLeavesTheSettingsRootAsItFoundIt)
{
    const wchar_t* const root = L"Software\\Local AppWizard-Generated Applications";
    const std::wstring before = Snapshot(HKEY_CURRENT_USER, root);
    {
        GrelkProcess grelk(GRELK_EXE);
        HWND hDialog = grelk.WaitForPaintedDialog();
        ASSERT_NE(hDialog, nullptr) << grelk.Missed();
        PostMessageW(GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(grelk.WaitForExit(), 0u) << grelk.Missed();
    }
    EXPECT_EQ(Snapshot(HKEY_CURRENT_USER, root), before);
}

TEST(GrelkProcess, RunningOutOfMemoryInAPaintEndsWithAMessageAndAFailureCode)
{
    HANDLE hFail = CreateEventW(nullptr, TRUE, FALSE, L"GrelkTestOutOfMemory");
    GrelkProcess grelk(GRELK_OOM_EXE);
    HWND hDialog = grelk.WaitForPaintedDialog();
    ASSERT_NE(hDialog, nullptr) << grelk.Missed();

    SetEvent(hFail);
    InvalidateRect(hDialog, nullptr, FALSE);       // the program paints from its own loop
    HWND hBox = grelk.WaitForDialog(L"grelk_oom"); // the message box
    ASSERT_NE(hBox, nullptr) << grelk.Missed();
    EXPECT_NE(BoxText(hBox).find(L"not enough memory"), std::wstring::npos);

    // Paints that arrive under the message would fail again: they must not stack a second one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForPostedWork(hDialog), "") << "paint " << i + 1 << " under the message";
    EXPECT_EQ(grelk.Dialogs(L"grelk_oom").size(), 1u);

    PostMessageW(GetDlgItem(hBox, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(grelk.WaitForExit(), 3u) << grelk.Missed(); // a failure, not the 0 of a normal end
    EXPECT_EQ(grelk.FindDialog(), nullptr);
    CloseHandle(hFail);
}

TEST(GrelkProcess, AFailureThatIsNoStandardExceptionEndsWithAMessageAndAFailureCode)
{
    GrelkProcess program(GRELK_FAULT_EXE);
    HWND hBox = program.WaitForDialog(L"grelk_fault");
    ASSERT_NE(hBox, nullptr) << program.Missed();
    EXPECT_NE(BoxText(hBox).find(L"unexpected error"), std::wstring::npos);
    PostMessageW(GetDlgItem(hBox, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 3u) << program.Missed();
}
