// The Cairo peer: the four plots drawn by Cairo, timed per paint with the series made before
// the clock (the basis of Grelk's "drawing only" rows), and one walk of 1e3 to 1e6 samples
// stroked onto the large panel (the basis of Plot's scaling rows). Prints sample and note
// lines for bench/report/report.py; saves the program's first paint as a PNG if asked.
#include "bench/common/BenchWalks.h"
#include "bench/common/LinePgm.h"
#include "bench/common/SampleLog.h"
#include "bench/peers/cairo/CairoPlots.h"
#include "harness/DialogLayout.h"
#include "harness/LongWalk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
const int kRun = 64; // segments a path in the scaling rows' second way of stroking

// Grelk's line pixels as grelk_bench writes them; empty if the file is not such a PGM.
LineMask ReadLineMask(const char* path)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
    return file == nullptr ? LineMask() : ReadLinePgm(file.get());
}

// The share of `a`'s line pixels that have one of `b`'s within one pixel (the 3x3 around them).
double ShareNear(const LineMask& a, const LineMask& b)
{
    const int width = DialogLayout::kClientWidth, height = DialogLayout::kClientHeight;
    long lines = 0, near = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (!a[y * width + x])
                continue;
            ++lines;
            bool found = false;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1) && !found; ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
                    found = found || b[ny * width + nx];
            near += found;
        }
    return lines == 0 ? 0 : 100.0 * near / lines;
}

long Count(const LineMask& mask)
{
    return std::count(mask.begin(), mask.end(), 1);
}

double Microseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since)
        .count();
}
}

// Options: --blocks N, --per-block N, --scaling-samples N, --png PATH, --grelk-lines PATH
// (grelk_bench's --lines-out: Grelk's line pixels of the same walk, to compare with).
int main(int argc, char** argv)
{
    int blocks = 200, perBlock = 10, scalingSamples = 15;
    const char* png = nullptr;
    const char* grelkLines = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (hasValue && std::strcmp(argv[i], "--blocks") == 0)
            blocks = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--per-block") == 0)
            perBlock = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--scaling-samples") == 0)
            scalingSamples = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--png") == 0)
            png = argv[++i];
        else if (hasValue && std::strcmp(argv[i], "--grelk-lines") == 0)
            grelkLines = argv[++i];
        else
            blocks = 0;
        if (blocks <= 0 || perBlock <= 0 || scalingSamples <= 0)
        {
            std::fprintf(stderr, "usage: cairo_peer [--blocks N] [--per-block N] "
                                 "[--scaling-samples N] [--png PATH] [--grelk-lines PATH]\n");
            return 2;
        }
    }

    SampleLog log(stdout);
    log.Note("peer.cairo.version", cairo_version_string());

    // The program's first walks: the process-wide stream from its start, as Grelk's paints.
    const DemoData data(kWalkPool);
    CairoPlots plots;
    plots.Paint(data, 0);
    const LineMask cairoLines = plots.Lines();
    log.Note("lines.cairo", std::to_string(Count(cairoLines)));
    if (grelkLines != nullptr)
    {
        // The same lines within Cairo's own rasterisation: every line pixel of either lies
        // within a pixel of the other's lines.
        const LineMask grelk = ReadLineMask(grelkLines);
        if (grelk.empty())
        {
            std::fprintf(stderr, "cairo_peer: cannot read %s\n", grelkLines);
            return 1;
        }
        char share[16];
        std::snprintf(share, sizeof share, "%.2f", ShareNear(grelk, cairoLines));
        log.Note("lines.near.grelk", share); // % of Grelk's within one pixel of Cairo's
        std::snprintf(share, sizeof share, "%.2f", ShareNear(cairoLines, grelk));
        log.Note("lines.near.cairo", share); // % of Cairo's within one pixel of Grelk's
    }
    if (png != nullptr && !plots.SavePng(png))
    {
        std::fprintf(stderr, "cairo_peer: cannot write %s\n", png);
        return 1;
    }

    // One unmeasured block, then blocks of paints; a sample is a block's mean.
    std::vector<double> paints;
    int walk = 0;
    for (int b = 0; b <= blocks; ++b)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perBlock; ++i)
        {
            plots.Paint(data, walk);
            walk = (walk + 1) % kWalkPool;
        }
        if (b > 0)
            paints.push_back(Microseconds(start) / perBlock);
    }
    log.Samples("peer.cairo", "us", paints);

    // As Plot's scaling rows: the walk fitted to the large frame's plot area, drawn onto its
    // panel as often as makes at least 1e5 segments a sample; as one path, and in paths of
    // kRun segments.
    int left, top, right, bottom;
    CairoPlots::PlotArea(kLargeWalkFrame, left, top, right, bottom);
    for (int count : kScalingCounts)
    {
        std::vector<double> x, y;
        MakeLongWalk(count, x, y);
        const PixelMap map(left, top, right, bottom, RangeOf(x.data(), y.data(), count));
        const int repeats = ScalingRepeats(count);
        const double segments = ScalingSegments(count);
        cairo_t* cr = plots.PanelContext(kLargeWalkFrame);
        std::vector<double> onePath, runs;
        for (int s = 0; s < scalingSamples; ++s)
            for (auto* rates : {&onePath, &runs})
            {
                const auto start = std::chrono::steady_clock::now();
                for (int r = 0; r < repeats; ++r)
                    CairoPlots::Stroke(cr, map, x.data(), y.data(), count,
                                       rates == &runs ? kRun : 0);
                rates->push_back(segments / Microseconds(start));
            }
        cairo_destroy(cr);
        log.Samples("scaling.cairo." + std::to_string(count), "Mseg/s", onePath);
        log.Samples("scaling.cairo.runs." + std::to_string(count), "Mseg/s", runs);
    }
    return 0;
}
