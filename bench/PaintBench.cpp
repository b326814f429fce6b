// Paint benchmarks: blocks of paints timed in alternation so that their ratios pair up.
#include "bench/PaintBench.h"

#include "bench/Stopwatch.h"
#include "platform/CClientDC.h"
#include "platform/CCrtRandom.h"
#include "plot/CGrelkGraph.h"
#include "plot/DemoSeries.h"
#include "plot/DrawDemoPlots.h"
#include "res/resource.h"
#include "support/MemorySurface.h"

#include <psapi.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Times the live dialog's paint against a floor that draws the same series into a surface of its
// own, and splits both into maths, fills and lines. The constructor binds the four frame controls
// and keeps their rectangles in dialog coordinates, where the floor draws and Check compares.
// Paint and Parts run the contenders in alternating blocks and log each block's mean per paint, so
// equal positions in two series belong together. DemoSequence feeds both timed paths the same
// steps. Walks continue the process-wide random stream, so successive paints differ unless it is
// reseeded, as Check does. The ids below must keep the order of kSine to kLarge, which index them.
const int kFrameIds[] = {IDC_FRAME_SINE, IDC_FRAME_SPIRAL, IDC_FRAME_WALK, IDC_FRAME_WALK_LARGE};

struct MemoryFigures
{
    double workingSet, peak; // KiB
};

MemoryFigures ReadMemory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    // Dividing by 1024.0 rather than 1024 keeps fractions of a KiB: 1536 bytes give 1.5.
    return {counters.WorkingSetSize / 1024.0, counters.PeakWorkingSetSize / 1024.0};
}

// The four work arrays of one paint, as DrawDemoPlots allocates them.
struct Arrays
{
    std::vector<double> x, y, x2, y2;
    Arrays() : x(kDemoSamples), y(kDemoSamples), x2(kDemoSamples), y2(kDemoSamples) {}
};
}

PaintBench::PaintBench(HWND hDialog, SampleLog& log) : m_hDialog(hDialog), m_log(log)
{
    for (int i = 0; i < kFrameCount; ++i)
    {
        const HWND hFrame = GetDlgItem(hDialog, kFrameIds[i]);
        m_frames[i].Attach(hFrame);
        GetClientRect(hFrame, &m_rcFrames[i]);
        // The RECT is passed as two POINTs, so both corners move: a 200 by 150 client area whose
        // origin lies at (10, 20) in the dialog becomes (10, 20, 210, 170).
        MapWindowPoints(hFrame, hDialog, reinterpret_cast<POINT*>(&m_rcFrames[i]), 2);
        const RECT& r = m_rcFrames[i];
        m_log.Note("frame." + std::to_string(kFrameIds[i]),
                   std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
                       " at (" + std::to_string(r.left) + "," + std::to_string(r.top) + ")");
    }
}

// A three-pixel corner is enough for a whole paint, because the dialog's OnPaint redraws all four
// plots whatever was invalid. UpdateWindow sends WM_PAINT directly, so the paint has run when this
// returns; merely invalidating would leave it to a message loop and outside the clock.
void PaintBench::LivePaint()
{
    const RECT corner = {0, 0, 3, 3};
    InvalidateRect(m_hDialog, &corner, TRUE);
    UpdateWindow(m_hDialog);
}

// Skips the dialog's WM_PAINT, so neither the background erase nor the redrawing of the frame
// edges is included, unlike LivePaint.
void PaintBench::DrawPlots()
{
    DrawDemoPlots(m_frames[kSine], m_frames[kSpiral], m_frames[kWalk], m_frames[kLarge]);
}

void PaintBench::Memory(int paints)
{
    const MemoryFigures first = ReadMemory();
    for (int i = 0; i < paints; ++i)
        LivePaint();
    // Both readings are taken before anything is logged, so the log's own allocations stay out of
    // them. The peak covers the process's whole life and cannot fall between the two.
    const MemoryFigures last = ReadMemory();
    m_log.Samples("memory.first.working_set", "KiB", {first.workingSet});
    m_log.Samples("memory.first.peak", "KiB", {first.peak});
    m_log.Samples("memory.final.working_set", "KiB", {last.workingSet});
    m_log.Samples("memory.final.peak", "KiB", {last.peak});
    m_log.Note("memory.paints", std::to_string(paints));
}

void PaintBench::Check()
{
    // One paint draws one walk, 2000 draws: the next value shows how many paints ran.
    const unsigned seed = 77;
    CrtSrand(seed);
    LivePaint();
    CCrtRandom expected(seed);
    // A walk takes two draws a sample, one for x and one for y. If a second paint had run, the
    // process-wide stream would be another 2 * kDemoSamples draws ahead of this generator and the
    // next values would normally differ.
    for (int i = 0; i < 2 * kDemoSamples; ++i)
        expected.Next();
    m_log.Note("check.live_paint_runs_once", CrtRand() == expected.Next() ? "yes" : "NO");

    // The same walk drawn by GDI and by the floor: their line pixels should agree but for
    // Bresenham's ties, which GDI may round the other way.
    CrtSrand(seed);
    DrawPlots();
    // The GDI drawing has used up the first walk's draws; without the same seed again the floor
    // would draw a different walk and the comparison would mean nothing.
    CrtSrand(seed);
    NativeFloor floor;
    FloorPaint(floor);
    long linePixels = 0, differing = 0;
    for (int i = 0; i < kFrameCount; ++i)
    {
        const RECT& r = m_rcFrames[i];
        MemorySurface shot(r.right - r.left, r.bottom - r.top);
        shot.CopyFrom(m_frames[i].GetSafeHwnd());
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
            {
                const COLORREF gdi = shot.Pixel(x, y);
                // The shot starts at the frame's own corner, while the floor's surface covers the
                // dialog, hence the offset by the frame's position.
                const COLORREF native = floor.Pixel(r.left + x, r.top + y);
                linePixels += gdi == kBlack;
                // Mismatches count from both sides, but line pixels only where GDI drew black. One
                // pixel that GDI puts in row 10 and the floor in row 11 adds 2 here and 1 above.
                differing += gdi != native;
            }
    }
    m_log.Note("check.floor_vs_gdi", std::to_string(differing) + " of " +
                                         std::to_string(linePixels) + " line pixels differ");
}

// Runs the timed version and drops the figures, so the floor's paint includes its stopwatch
// readings wherever it is used.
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
    // Allocated before the watch starts, so the arrays' cost appears in none of the three parts.
    Arrays a;
    Stopwatch watch;
    MakeSineSeries(a.x.data(), a.y.data(), a.x2.data(), a.y2.data());
    maths += watch.Microseconds();
    plotIn(kSine, a.x.data(), a.y.data(), a.x2.data(), a.y2.data());

    // The watch has to restart after each plotIn, or the drawing would be counted as maths. Each
    // series must also be drawn before the next is made, because they share the arrays.
    watch.Restart();
    MakeSpiralSeries(a.x.data(), a.y.data());
    maths += watch.Microseconds();
    plotIn(kSpiral, a.x.data(), a.y.data(), nullptr, nullptr);

    watch.Restart();
    MakeWalkSeries(a.x.data(), a.y.data());
    maths += watch.Microseconds();
    plotIn(kWalk, a.x.data(), a.y.data(), nullptr, nullptr);
    // Both walk frames show the same data. Making the walk again would advance the random stream
    // twice a paint and break the draw count that Check relies on.
    plotIn(kLarge, a.x.data(), a.y.data(), nullptr, nullptr);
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
            // Held in a local because the watch is about to restart for the lines.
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
                // Sample 0 was taken by PlotMoveTo, so n samples make n - 1 segments.
                for (int i = 1; i < kDemoSamples; ++i)
                    graph.PlotLineTo(px[i], py[i]);
            };
            plot(x, y);
            // No second AutoScale: the cosine is drawn in the sine's scale.
            if (x2 != nullptr)
                plot(x2, y2);
            t.lines += watch.Microseconds();
            watch.Restart();
        }
        t.fills += fills + watch.Microseconds();
    };

    DemoSequence(t.maths, [&](int frame, const double* x, const double* y, const double* x2,
                              const double* y2) { plotIn(m_frames[frame], x, y, x2, y2); });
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
        // The fit counts as lines, to match AutoScale in TimedPlots, and comes from the first
        // series alone, so the cosine shares it.
        const NativeFloor::Fit fit = NativeFloor::FitTo(x, y, kDemoSamples);
        floor.Series(plot, fit, x, y, kDemoSamples);
        if (x2 != nullptr)
            floor.Series(plot, fit, x2, y2, kDemoSamples);
        t.lines += watch.Microseconds();
    };

    DemoSequence(t.maths, [&](int frame, const double* x, const double* y, const double* x2,
                              const double* y2) { plotIn(m_rcFrames[frame], x, y, x2, y2); });
}

void PaintBench::Paint(int blocks, int paintsPerBlock)
{
    // Two alternations, each paired with floor blocks of its own: a whole paint hands its
    // pixels to the X server, whose work would otherwise spill into the blocks that follow.
    NativeFloor floor;
    auto alternate = [&](const char* name, const std::function<void()>& paint) {
        std::vector<double> grelk, native;
        Stopwatch watch;
        for (int b = 0; b < blocks; ++b)
        {
            watch.Restart();
            for (int i = 0; i < paintsPerBlock; ++i)
                paint();
            // A mean per paint, so paintsPerBlock must not be zero: a block of 10 paints that
            // takes 5000 us is logged as 500.
            grelk.push_back(watch.Microseconds() / paintsPerBlock);

            watch.Restart();
            for (int i = 0; i < paintsPerBlock; ++i)
                FloorPaint(floor);
            native.push_back(watch.Microseconds() / paintsPerBlock);
        }
        m_log.Samples(std::string("paint.") + name, "us", grelk);
        m_log.Samples(std::string("paint.") + name + ".floor", "us", native);
    };
    alternate("plots", [this] { DrawPlots(); });
    alternate("live", [this] { LivePaint(); });
    m_log.Note("paint.paints", std::to_string(blocks * paintsPerBlock) + " of each, in blocks of " +
                                   std::to_string(paintsPerBlock));
}

void PaintBench::Parts(int blocks, int paintsPerBlock)
{
    NativeFloor floor;
    std::vector<double> maths, fills, lines, lineTo, floorMaths, floorFills, floorLines;
    for (int b = 0; b < blocks; ++b)
    {
        // Fresh totals for each block, since the timed paints add to what they are given; reusing
        // them would carry earlier blocks into later means.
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
        // Only the lines are kept from the point-by-point run, as its maths and fills repeat the
        // work already measured in the first run.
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
