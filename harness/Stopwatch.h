// A monotonic stopwatch in microseconds over QueryPerformanceCounter.
#pragma once

#include <windows.h>

class Stopwatch
{
public:
    Stopwatch()
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        m_microsecondsPerTick = 1e6 / static_cast<double>(frequency.QuadPart);
        Restart();
    }

    void Restart() { m_start = Ticks(); }
    double Microseconds() const { return MicrosecondsTo(Ticks()); }
    // From the start to a reading of Ticks().
    double MicrosecondsTo(LONGLONG ticks) const
    {
        return static_cast<double>(ticks - m_start) * m_microsecondsPerTick;
    }
    LONGLONG StartTicks() const { return m_start; }

    // QueryPerformanceCounter's reading: one clock for every process on the machine, so that a
    // reading another process took (and wrote down) compares with this one's.
    static LONGLONG Ticks()
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }

private:
    double m_microsecondsPerTick;
    LONGLONG m_start;
};
