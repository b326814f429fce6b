// Paint benchmarks: blocks of paints timed in alternation so that their ratios pair up.
#include "bench/paint/PaintBench.h"

#include "bench/common/BenchWalks.h"
#include "bench/paint/BareGdiFloor.h"
#include "bench/paint/DrawFromMemory.h"
#include "bench/paint/FloorPresent.h"
#include "harness/PaintOnce.h"
#include "harness/Stopwatch.h"
#include "platform/CClientDC.h"
#include "plot/CGrelkGraph.h"
#include "plot/DemoSeries.h"

#include <psapi.h>

namespace
{
struct MemoryFigures
{
    double workingSet, peak; // KiB
};

MemoryFigures ReadMemory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return {counters.WorkingSetSize / 1024.0, counters.PeakWorkingSetSize / 1024.0};
}

// The four work arrays of one paint, as DrawDemoPlots allocates them.
struct Arrays
{
    std::vector<double> x, y, x2, y2;
    Arrays() : x(kDemoSamples), y(kDemoSamples), x2(kDemoSamples), y2(kDemoSamples) {}
};
}

PaintBench::PaintBench(LiveFrames& frames, SampleLog& log) : m_frames(frames), m_log(log)
{
}

void PaintBench::LivePaint()
{
    PaintOnce(m_frames.Dialog(), true);
}

void PaintBench::Memory(int paints)
{
    const MemoryFigures first = ReadMemory();
    for (int i = 0; i < paints; ++i)
        LivePaint();
    const MemoryFigures last = ReadMemory();
    m_log.Samples("memory.first.working_set", "KiB", {first.workingSet});
    m_log.Samples("memory.first.peak", "KiB", {first.peak});
    m_log.Samples("memory.final.working_set", "KiB", {last.workingSet});
    m_log.Samples("memory.final.peak", "KiB", {last.peak});
    m_log.Note("memory.paints", std::to_string(paints));
}

void PaintBench::FloorPaint(NativeFloor& floor)
{
    PartTimes ignored;
    TimedFloorPaint(floor, ignored);
}

// DrawDemoPlots' data and frames in its order, with the series' computation timed into maths;
// plotIn(frame, x, y, x2, y2) draws one frame (x2 and y2 null but for the sine's cosine).
template <class PlotIn>
void PaintBench::DemoSequence(double& maths, PlotIn plotIn)
{
    Arrays a;
    Stopwatch watch;
    MakeSineSeries(a.x.data(), a.y.data(), a.x2.data(), a.y2.data());
    maths += watch.Microseconds();
    plotIn(kSineFrame, a.x.data(), a.y.data(), a.x2.data(), a.y2.data());

    watch.Restart();
    MakeSpiralSeries(a.x.data(), a.y.data());
    maths += watch.Microseconds();
    plotIn(kSpiralFrame, a.x.data(), a.y.data(), nullptr, nullptr);

    watch.Restart();
    MakeWalkSeries(a.x.data(), a.y.data());
    maths += watch.Microseconds();
    plotIn(kWalkFrame, a.x.data(), a.y.data(), nullptr, nullptr);
    plotIn(kLargeWalkFrame, a.x.data(), a.y.data(), nullptr, nullptr);
}

void PaintBench::TimedPlots(PartTimes& t, bool pointByPoint)
{
    // DrawDemoPlots' own steps, with the frame's surface, its panel and the two fills counted
    // as "fills", and AutoScale with the polylines as "lines". Point by point, each polyline is
    // drawn as Plot used to draw it, with PlotMoveTo and one PlotLineTo a sample.
    Stopwatch watch;
    auto plotIn = [&](CStatic& frame, const double* x, const double* y, const double* x2,
                      const double* y2) {
        watch.Restart();
        double fills;
        {
            CClientDC dc(&frame);
            CRect rect;
            frame.GetClientRect(&rect);
            CGrelkGraph graph(&dc, rect);
            fills = watch.Microseconds();
            watch.Restart();
            graph.AutoScale(x, y, 0, kDemoSamples);
            auto plot = [&](const double* px, const double* py) {
                if (!pointByPoint)
                {
                    graph.Plot(px, py, 0, kDemoSamples);
                    return;
                }
                graph.PlotMoveTo(px[0], py[0]);
                for (int i = 1; i < kDemoSamples; ++i)
                    graph.PlotLineTo(px[i], py[i]);
            };
            plot(x, y);
            if (x2 != nullptr)
                plot(x2, y2);
            t.lines += watch.Microseconds();
            watch.Restart();
        }
        t.fills += fills + watch.Microseconds();
    };

    DemoSequence(t.maths, [&](int frame, const double* x, const double* y, const double* x2,
                              const double* y2) { plotIn(m_frames.Frame(frame), x, y, x2, y2); });
}

void PaintBench::TimedFloorPaint(NativeFloor& floor, PartTimes& t)
{
    Stopwatch watch;
    auto plotIn = [&](const RECT& frame, const double* x, const double* y, const double* x2,
                      const double* y2) {
        watch.Restart();
        const RECT plot = floor.Panel(frame);
        t.fills += watch.Microseconds();
        watch.Restart();
        const DataRange range = RangeOf(x, y, kDemoSamples);
        floor.Series(plot, range, x, y, kDemoSamples);
        if (x2 != nullptr)
            floor.Series(plot, range, x2, y2, kDemoSamples);
        t.lines += watch.Microseconds();
    };

    DemoSequence(t.maths,
                 [&](int frame, const double* x, const double* y, const double* x2,
                     const double* y2) { plotIn(m_frames.InDialog()[frame], x, y, x2, y2); });
}

// Blocks of each paint in turn; a sample is a block's mean. The first paint is logged as
// paint.<name>, the others as paint.<name>.<their name>, all with the same number of samples.
void PaintBench::Alternate(const std::string& name, int blocks, int paintsPerBlock,
                           const std::vector<std::pair<std::string, std::function<void()>>>& paints)
{
    std::vector<std::vector<double>> samples(paints.size());
    Stopwatch watch;
    for (int b = 0; b < blocks; ++b)
        for (size_t p = 0; p < paints.size(); ++p)
        {
            watch.Restart();
            for (int i = 0; i < paintsPerBlock; ++i)
                paints[p].second();
            samples[p].push_back(watch.Microseconds() / paintsPerBlock);
        }
    for (size_t p = 0; p < paints.size(); ++p)
        m_log.Samples("paint." + name + (p == 0 ? "" : "." + paints[p].first), "us", samples[p]);
}

void PaintBench::Paint(int blocks, int paintsPerBlock)
{
    // Three alternations, each with floor blocks of its own: a whole paint hands its pixels to
    // the X server, whose work would otherwise spill into the blocks that follow.
    NativeFloor floor;
    Alternate("plots", blocks, paintsPerBlock,
              {{"", [this] { m_frames.DrawPlots(); }}, {"floor", [&] { FloorPaint(floor); }}});

    // Series made before the clock; every kind of paint takes the walks in the same turn.
    const DemoData data(kWalkPool);
    const BareGdiFloor bare(data, m_frames.Sizes());
    auto next = [](int& walk) {
        const int w = walk;
        walk = (walk + 1) % kWalkPool;
        return w;
    };
    int grelkWalk = 0, floorWalk = 0, bareWalk = 0;
    Alternate(
        "drawing", blocks, paintsPerBlock,
        {{"", [&] { DrawFromMemory(m_frames.Windows(), data, next(grelkWalk)); }},
         {"floor", [&] { DrawFloorFromMemory(floor, m_frames.InDialog(), data, next(floorWalk)); }},
         {"bare_gdi", [&] { bare.Paint(m_frames.Windows(), next(bareWalk)); }}});

    const FloorPresent present(m_frames.Dialog(), m_frames.Windows(), m_frames.InDialog());
    Alternate("live", blocks, paintsPerBlock,
              {{"", [this] { LivePaint(); }}, {"floor_present", [&] {
                                                   FloorPaint(floor);
                                                   present.Show(floor);
                                               }}});
    m_log.Note("paint.paints", std::to_string(blocks * paintsPerBlock) + " of each, in blocks of " +
                                   std::to_string(paintsPerBlock));
}

void PaintBench::Parts(int blocks, int paintsPerBlock)
{
    NativeFloor floor;
    std::vector<double> maths, fills, lines, lineTo, floorMaths, floorFills, floorLines;
    for (int b = 0; b < blocks; ++b)
    {
        PartTimes grelk, pointByPoint, native;
        for (int i = 0; i < paintsPerBlock; ++i)
            TimedPlots(grelk, false);
        for (int i = 0; i < paintsPerBlock; ++i)
            TimedPlots(pointByPoint, true);
        for (int i = 0; i < paintsPerBlock; ++i)
            TimedFloorPaint(floor, native);
        maths.push_back(grelk.maths / paintsPerBlock);
        fills.push_back(grelk.fills / paintsPerBlock);
        lines.push_back(grelk.lines / paintsPerBlock);
        lineTo.push_back(pointByPoint.lines / paintsPerBlock);
        floorMaths.push_back(native.maths / paintsPerBlock);
        floorFills.push_back(native.fills / paintsPerBlock);
        floorLines.push_back(native.lines / paintsPerBlock);
    }
    m_log.Samples("parts.maths", "us", maths);
    m_log.Samples("parts.fills", "us", fills);
    m_log.Samples("parts.lines", "us", lines);
    m_log.Samples("parts.lines.lineto", "us", lineTo);
    m_log.Samples("parts.floor.maths", "us", floorMaths);
    m_log.Samples("parts.floor.fills", "us", floorFills);
    m_log.Samples("parts.floor.lines", "us", floorLines);
}
