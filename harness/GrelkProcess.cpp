// Starting, finding and ending a program under test.
#include "harness/GrelkProcess.h"

#include "harness/DemoPaintCheck.h"
#include "harness/WinePath.h"

#include <cwchar>

GrelkProcess::GrelkProcess(const wchar_t* exePath)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    std::wstring commandLine = L"\"" + WinePath(exePath) + L"\"";
    m_started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &m_info) != FALSE;
    if (!m_started)
        m_missed =
            "the program could not be started (error " + std::to_string(GetLastError()) + ")";
}

namespace
{
std::string Seconds(DWORD ms)
{
    return std::to_string(ms / 1000) + " s";
}
} // namespace

GrelkProcess::~GrelkProcess()
{
    if (!m_started)
        return;
    // Gone before the next test looks for a dialog "Grelk": TerminateProcess only starts the end.
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT &&
        TerminateProcess(m_info.hProcess, 99))
        WaitForSingleObject(m_info.hProcess, kEndBoundMs);
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

// The launch benchmark's check: every pixel of the four frames on screen as the program's first
// paints draw them, the walks included, so no frame is blank or half drawn. The screen is read
// because another process's window DC reads nothing under Wine.
HWND GrelkProcess::WaitForPaintedDialog(DWORD timeoutMs)
{
    if (!m_started)
        return nullptr;
    DemoPaintCheck check;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    HWND hDialog = nullptr;
    for (;; Sleep(20))
    {
        hDialog = FindDialog();
        if (hDialog != nullptr && check.Complete(hDialog))
            return hDialog;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0)
        {
            DWORD code = 0;
            GetExitCodeProcess(m_info.hProcess, &code);
            m_missed = "the process ended (exit code " + std::to_string(code) +
                       ") before the screen showed its dialog's complete first paint";
            return nullptr;
        }
        if (GetTickCount64() >= deadline)
            break;
    }
    m_missed = hDialog == nullptr
                   ? "the process showed no dialog \"Grelk\" within " + Seconds(timeoutMs)
                   : "the screen did not show the dialog's complete first paint within " +
                         Seconds(timeoutMs);
    return nullptr;
}

DWORD GrelkProcess::WaitForExit(DWORD timeoutMs)
{
    DWORD code = STILL_ACTIVE;
    if (m_started && WaitForSingleObject(m_info.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(m_info.hProcess, &code);
    else if (m_started)
        m_missed = "the process did not end within " + Seconds(timeoutMs);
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

HWND GrelkProcess::WaitForDialog(const wchar_t* caption, DWORD timeoutMs) const
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;; Sleep(50))
    {
        // Shown, not only found: a dialog that is still being made may lack its controls.
        const HWND hDialog = FindDialog(caption);
        if (hDialog != nullptr && IsWindowVisible(hDialog))
            return hDialog;
        if (GetTickCount64() >= deadline)
        {
            m_missed = "the process showed no dialog \"" +
                       std::string(caption, caption + wcslen(caption)) + "\" within " +
                       Seconds(timeoutMs);
            return nullptr;
        }
    }
}
