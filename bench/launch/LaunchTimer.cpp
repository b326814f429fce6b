// CreateProcess, then screen copies in a tight loop until the check is met.
#include "bench/launch/LaunchTimer.h"

namespace
{
// Measures the time from just before CreateProcessW until the check finds the paint on the screen.
// The constructor first waits for an earlier paint to disappear, which would otherwise be taken
// for the new one; WaitForPaint then polls, and the destructor ends the program. A successful
// start with a null process handle means there is no process to watch or window to find, so the
// check is called with null. Failures give -1.
const DWORD kClearTimeoutMs = 5000;
const DWORD kExitTimeoutMs = 5000;
}

LaunchTimer::LaunchTimer(const std::wstring& commandLine, PaintCheck& check) : m_check(check)
{
    const Stopwatch clearing;
    while (m_check.Complete(nullptr))
    {
        if (clearing.Microseconds() > kClearTimeoutMs * 1e3)
        {
            m_error = L"an earlier run's paint is still on the screen";
            return;
        }
        Sleep(10);
    }

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    std::wstring line = commandLine; // CreateProcessW may write to its command line
    // Restarted here so that the wait for a clear screen is not counted.
    m_watch.Restart();
    m_started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &m_info) != FALSE;
    if (!m_started)
        m_error = L"CreateProcess failed with error " + std::to_wstring(GetLastError());
}

LaunchTimer::~LaunchTimer()
{
    if (!m_started || m_info.hProcess == nullptr)
        return; // a Unix program: whoever made its prefix ends it
    if (m_hWindow != nullptr && IsWindow(m_hWindow))
        PostMessageW(m_hWindow, WM_CLOSE, 0, 0);
    // Without a window nothing was asked to close, so the wait is zero and a program still running
    // is terminated at once.
    if (WaitForSingleObject(m_info.hProcess, m_hWindow != nullptr ? kExitTimeoutMs : 0) !=
        WAIT_OBJECT_0)
    {
        TerminateProcess(m_info.hProcess, 99);
        // TerminateProcess only starts the ending; this wait lets the process go before its
        // handles are closed.
        WaitForSingleObject(m_info.hProcess, kExitTimeoutMs);
    }
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

double LaunchTimer::WaitForPaint(DWORD timeoutMs)
{
    if (!m_started)
        return -1;
    const bool ownPrefix = m_info.hProcess != nullptr;
    for (;;)
    {
        if (ownPrefix && m_hWindow == nullptr)
            m_hWindow = FindShownWindow();
        if ((m_hWindow != nullptr || !ownPrefix) && m_check.Complete(m_hWindow))
        {
            // The stop is read right after the check succeeds, so the result includes that screen
            // copy and up to one polling interval.
            m_stop = Stopwatch::Ticks();
            return m_watch.MicrosecondsTo(m_stop);
        }
        // Tested after the check, so a paint seen in this round counts even if the program has
        // just ended.
        if (ownPrefix && WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0)
        {
            m_error = L"the program ended before its paint was seen";
            return -1;
        }
        if (m_watch.Microseconds() > timeoutMs * 1e3)
        {
            m_error = L"no complete paint within " + std::to_wstring(timeoutMs) + L" ms";
            return -1;
        }
        Sleep(1);
    }
}

HWND LaunchTimer::FindShownWindow() const
{
    struct Search
    {
        DWORD processId;
        HWND found;
    } search = {m_info.dwProcessId, nullptr};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pSearch = reinterpret_cast<Search*>(lParam);
            DWORD processId = 0;
            GetWindowThreadProcessId(hWnd, &processId);
            if (processId != pSearch->processId || !IsWindowVisible(hWnd))
                return TRUE;
            pSearch->found = hWnd;
            // FALSE stops the enumeration at the first visible top-level window of the process.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
