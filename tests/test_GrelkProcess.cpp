// Grelk.exe as a process, driven from this one: how it ends, its first walk, the registry.
#include "support/MemorySurface.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const COLORREF kPlot = 0x00E69646;

// Grelk.exe under Wine's Z: drive, which maps the Unix root.
std::wstring ExePath()
{
    std::wstring path = L"Z:" GRELK_EXE;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

class GrelkProcess
{
public:
    GrelkProcess()
    {
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + ExePath() + L"\"";
        m_started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &m_info) != FALSE;
    }
    ~GrelkProcess()
    {
        if (!m_started)
            return;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_info.hProcess, 99);
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }
    GrelkProcess(const GrelkProcess&) = delete;
    GrelkProcess& operator=(const GrelkProcess&) = delete;

    // The main dialog once its first paint is done. The large walk frame is drawn last, so its
    // plot colour on screen means every panel has been painted; a moment more lets the walk end.
    HWND WaitForPaintedDialog()
    {
        for (int i = 0; m_started && i < 200; ++i, Sleep(50))
        {
            HWND hDialog = FindDialog();
            if (hDialog == nullptr)
                continue;
            MemorySurface large(8, 8);
            large.CopyFromScreen(GetDlgItem(hDialog, 1003));
            if (large.Pixel(5, 5) == kPlot)
            {
                Sleep(300);
                return hDialog;
            }
        }
        return nullptr;
    }

    // The exit code, or STILL_ACTIVE if the process did not end within 10 s.
    DWORD WaitForExit()
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(m_info.hProcess, 10000) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_info.hProcess, &code);
        return code;
    }

    DWORD Id() const { return m_info.dwProcessId; }

    // The main dialog of this process, if it has one.
    HWND FindDialog() const
    {
        for (HWND h = FindWindowW(L"#32770", L"Grelk"); h != nullptr; h = FindWindowExW(nullptr, h, L"#32770", L"Grelk"))
        {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid == m_info.dwProcessId)
                return h;
        }
        return nullptr;
    }

private:
    PROCESS_INFORMATION m_info = {};
    bool m_started = false;
};

std::unique_ptr<MemorySurface> CaptureWalk(HWND hDialog)
{
    HWND hWalk = GetDlgItem(hDialog, 1002);
    RECT rect;
    GetClientRect(hWalk, &rect);
    auto surface = std::make_unique<MemorySurface>(rect.right, rect.bottom);
    surface->CopyFromScreen(hWalk);
    return surface;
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
        GrelkProcess grelk;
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
        GrelkProcess grelk;
        HWND hDialog = grelk.WaitForPaintedDialog();
        ASSERT_NE(hDialog, nullptr);
        walk = CaptureWalk(hDialog);
        PostMessageW(GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(grelk.WaitForExit(), 0u);
    }
    EXPECT_TRUE(*walks[0] == *walks[1]);
    // Not two blank frames: the first walk's second sample, worked out for the 432 x 185 frame,
    // starts a black segment at (171, 151).
    EXPECT_EQ(walks[0]->Pixel(171, 151), MemorySurface::kBlack);
}

TEST(GrelkProcess, ARunStoresNothingUnderTheSettingsRoot)
{
    {
        GrelkProcess grelk;
        HWND hDialog = grelk.WaitForPaintedDialog();
        ASSERT_NE(hDialog, nullptr);
        PostMessageW(GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(grelk.WaitForExit(), 0u);
    }
    HKEY hKey = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Local AppWizard-Generated Applications", 0,
                            KEY_READ, &hKey),
              ERROR_FILE_NOT_FOUND);
}
