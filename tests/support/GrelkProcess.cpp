// Starting, finding and ending a program under test.
#include "support/GrelkProcess.h"

#include "res/resource.h"
#include "support/Colours.h"
#include "support/MemorySurface.h"

GrelkProcess::GrelkProcess(const wchar_t* exePath)
{
    std::wstring path = std::wstring(L"Z:") + exePath;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    std::wstring commandLine = L"\"" + path + L"\"";
    m_started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &m_info) != FALSE;
}

GrelkProcess::~GrelkProcess()
{
    if (!m_started)
        return;
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(m_info.hProcess, 99);
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

// The large walk frame is drawn last, so its plot colour on screen means every panel has been
// painted; a moment more lets the walk finish. Another process's window DC reads nothing under
// Wine, so the screen is read.
HWND GrelkProcess::WaitForPaintedDialog()
{
    for (int i = 0; m_started && i < 200; ++i, Sleep(50))
    {
        HWND hDialog = FindDialog();
        if (hDialog == nullptr)
            continue;
        MemorySurface large(8, 8);
        large.CopyFromScreen(GetDlgItem(hDialog, IDC_FRAME_WALK_LARGE));
        if (large.Pixel(5, 5) == kPlot)
        {
            Sleep(300);
            return hDialog;
        }
    }
    return nullptr;
}

DWORD GrelkProcess::WaitForExit()
{
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(m_info.hProcess, 10000) == WAIT_OBJECT_0)
        GetExitCodeProcess(m_info.hProcess, &code);
    return code;
}

std::vector<HWND> GrelkProcess::Dialogs(const wchar_t* caption) const
{
    std::vector<HWND> dialogs;
    for (HWND h = FindWindowW(L"#32770", caption); h != nullptr;
         h = FindWindowExW(nullptr, h, L"#32770", caption))
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == m_info.dwProcessId)
            dialogs.push_back(h);
    }
    return dialogs;
}

HWND GrelkProcess::FindDialog(const wchar_t* caption) const
{
    const std::vector<HWND> dialogs = Dialogs(caption);
    return dialogs.empty() ? nullptr : dialogs.front();
}
