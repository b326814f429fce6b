// The benchmark program: measures the live dialog's paints and prints samples for the report.
#include "bench/paint/BenchDriver.h"
#include "harness/WinePath.h"

#include <cstdio>
#include <cwchar>

// Options: --memory-paints N, --blocks N, --per-block N, --scaling-samples N (small values
// make a quick smoke run); --lines-out PATH (a Unix path under Wine) for Grelk's line pixels.
int wmain(int argc, wchar_t** argv)
{
    BenchOptions options;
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
    return driver.Run();
}
