// The benchmark program: measures the live dialog's paints and prints samples for the report.
#include "bench/paint/BenchDriver.h"
#include "bench/paint/WriteSeriesFiles.h"
#include "harness/WinePath.h"

#include <cstdio>
#include <cwchar>
#include <exception>
#include <string>

// Options: --memory-paints N, --blocks N, --per-block N, --scaling-samples N (small values
// make a quick smoke run); --lines-out PATH (a Unix path under Wine) for Grelk's line pixels;
// --series-out FOLDER (an existing folder, a Unix path under Wine) for the peers' series files.
int wmain(int argc, wchar_t** argv)
{
    BenchOptions options;
    std::wstring seriesOut;
    struct
    {
        const wchar_t* name;
        int* value;
    } const flags[] = {
        {L"--memory-paints", &options.memoryPaints},
        {L"--blocks", &options.paintBlocks},
        {L"--per-block", &options.paintsPerBlock},
        {L"--scaling-samples", &options.scalingSamples},
    };
    for (int i = 1; i < argc; ++i)
    {
        if (i + 1 < argc && std::wcscmp(argv[i], L"--lines-out") == 0)
        {
            options.linesOut = WinePath(argv[++i]);
            continue;
        }
        if (i + 1 < argc && std::wcscmp(argv[i], L"--series-out") == 0)
        {
            seriesOut = WinePath(argv[++i]);
            continue;
        }
        bool known = false;
        for (const auto& f : flags)
            if (i + 1 < argc && std::wcscmp(argv[i], f.name) == 0)
            {
                *f.value = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
                known = *f.value > 0;
            }
        if (!known)
        {
            std::fwprintf(stderr, L"grelk_bench: bad option %ls\n", argv[i]);
            return 2;
        }
    }

    SampleLog log(stdout);
    BenchDriver driver(options, log);
    const int result = driver.Run();
    // After the measurements: the long walk's 16 MB would swell their peak working set.
    if (result != 0 || seriesOut.empty())
        return result;
    try
    {
        WriteSeriesFiles(seriesOut);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "grelk_bench: %s\n", e.what());
        return 2;
    }
    return 0;
}
