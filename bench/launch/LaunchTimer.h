// One program started and watched from this process until the screen shows its complete first paint.
#pragma once

#include "harness/PaintCheck.h"
#include "harness/Stopwatch.h"

#include <windows.h>

#include <string>

class LaunchTimer
{
public:
    // Starts `commandLine` once the screen no longer shows, where `check` last looked, what it
    // looks for (an earlier run's window could otherwise stop the clock at once). A Unix program
    // (Z:\bin\sh ...) runs outside this prefix: its windows cannot be found, only its pixels.
    LaunchTimer(const std::wstring& commandLine, PaintCheck& check);
    // Closes the program's window and waits for its end; ends it if it does not end by itself.
    ~LaunchTimer();
    LaunchTimer(const LaunchTimer&) = delete;
    LaunchTimer& operator=(const LaunchTimer&) = delete;

    // Microseconds from CreateProcess to the end of the first screen copy that shows the
    // complete paint (so at most one copy late, never early); negative if the program failed
    // to start, ended, or did not paint within `timeoutMs`.
    double WaitForPaint(DWORD timeoutMs);

    // The program's shown top-level window, once found.
    HWND Window() const { return m_hWindow; }
    // Stopwatch::Ticks() at CreateProcess and at the reading.
    LONGLONG StartTicks() const { return m_watch.StartTicks(); }
    LONGLONG StopTicks() const { return m_stop; }
    const std::wstring& Error() const { return m_error; }

private:
    HWND FindShownWindow() const;

    PaintCheck& m_check;
    PROCESS_INFORMATION m_info = {};
    bool m_started = false;
    HWND m_hWindow = nullptr;
    Stopwatch m_watch; // started at CreateProcess
    LONGLONG m_stop = 0;
    std::wstring m_error;
};
