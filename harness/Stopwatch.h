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

    void Restart() { m_start = Now(); }
    double Microseconds() const
    {
        return static_cast<double>(Now() - m_start) * m_microsecondsPerTick;
    }

private:
    static LONGLONG Now()
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }

    double m_microsecondsPerTick;
    LONGLONG m_start;
};
