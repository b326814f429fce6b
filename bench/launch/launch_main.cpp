// Launch to first paint: Grelk.exe and the floor program started in turn from this process,
// each timed until the screen shows its complete first paint; then, if asked, Grelk's first
// start in a fresh prefix.
#include "bench/common/SampleLog.h"
#include "bench/launch/EmptyWindowCheck.h"
#include "bench/launch/FloorWindow.h"
#include "bench/launch/LaunchTimer.h"
#include "harness/DemoPaintCheck.h"
#include "harness/WinePath.h"

#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
const DWORD kWarmTimeoutMs = 30000;
const DWORD kColdTimeoutMs = 180000;

// The program's path as this Windows process must name it, quoted for a command line.
std::wstring WindowsPath(const std::wstring& unixPath)
{
    return L"\"" + WinePath(unixPath) + L"\"";
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end()); // the messages are ASCII
}

// Milliseconds from CreateProcess to the complete first paint; the program is closed after.
double TimeLaunch(const std::wstring& commandLine, PaintCheck& check, DWORD timeoutMs)
{
    LaunchTimer timer(commandLine, check);
    const double microseconds = timer.WaitForPaint(timeoutMs);
    if (microseconds < 0)
        throw std::runtime_error(Narrow(commandLine + L": " + timer.Error()));
    return microseconds / 1000;
}
}

// Options: --grelk PATH --floor PATH (Unix paths of the two programs), --runs N;
// --cold-prefix PATH --wine PATH: after the warm runs, start Grelk once with that fresh prefix,
// through a Unix shell, and time it the same way (its windows live in another prefix, so the
// frames are looked for where this prefix's Grelk showed them). Whoever made that prefix ends it.
int wmain(int argc, wchar_t** argv)
{
    std::wstring grelk, floor, coldPrefix, wine;
    int runs = 20;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::wstring name = argv[i], value = argv[i + 1];
        if (name == L"--grelk")
            grelk = value;
        else if (name == L"--floor")
            floor = value;
        else if (name == L"--runs")
            runs = static_cast<int>(std::wcstol(value.c_str(), nullptr, 10));
        else if (name == L"--cold-prefix")
            coldPrefix = value;
        else if (name == L"--wine")
            wine = value;
        else
            runs = 0;
    }
    if (grelk.empty() || floor.empty() || runs <= 0 || argc % 2 == 0 ||
        coldPrefix.empty() != wine.empty())
    {
        std::fwprintf(stderr, L"usage: grelk_launch --grelk PATH --floor PATH [--runs N] "
                              L"[--cold-prefix PATH --wine PATH]\n");
        return 2;
    }

    SampleLog log(stdout);
    DemoPaintCheck demo;
    EmptyWindowCheck empty(kFloorWindowColor);
    try
    {
        // One unmeasured start of each: draws the expected frames, warms the file cache.
        TimeLaunch(WindowsPath(grelk), demo, kWarmTimeoutMs);
        TimeLaunch(WindowsPath(floor), empty, kWarmTimeoutMs);
        std::vector<double> grelkMs, floorMs;
        for (int run = 0; run < runs; ++run)
        {
            grelkMs.push_back(TimeLaunch(WindowsPath(grelk), demo, kWarmTimeoutMs));
            floorMs.push_back(TimeLaunch(WindowsPath(floor), empty, kWarmTimeoutMs));
        }
        log.Samples("launch.grelk", "ms", grelkMs);
        log.Samples("launch.floor", "ms", floorMs);
        log.Note("launch.runs", std::to_string(runs) + " of each, in turn, after one unmeasured");

        if (!coldPrefix.empty())
        {
            const std::wstring command = L"Z:\\bin\\sh -c \"exec env WINEPREFIX='" + coldPrefix +
                                         L"' '" + wine + L"' '" + grelk + L"' >/dev/null\"";
            log.Samples("launch.cold", "ms", {TimeLaunch(command, demo, kColdTimeoutMs)});
        }
    }
    catch (const std::exception& e)
    {
        log.Note("error", e.what());
        return 1;
    }
    return 0;
}
