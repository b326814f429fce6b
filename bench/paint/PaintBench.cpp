// Paint benchmarks: blocks of paints timed in alternation so that their ratios pair up.
#include "bench/paint/PaintBench.h"

#include "bench/paint/BareGdiFloor.h"
#include "bench/paint/DrawFromMemory.h"
#include "bench/paint/FloorPresent.h"
#include "bench/paint/NoteFrames.h"
#include "harness/CrtStream.h"
#include "harness/DialogLayout.h"
#include "harness/Stopwatch.h"
#include "platform/CClientDC.h"
#include "platform/CCrtRandom.h"
#include "plot/CGrelkGraph.h"
#include "plot/DemoSeries.h"
#include "plot/DrawDemoPlots.h"

#include <psapi.h>

#include <cstdio>
#include <stdexcept>

namespace
{
// Walks made before the clock for the paints on drawing only, taken in turn.
const int kWalkPool = 64;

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

// Every pixel of the four frames compared, with the line pixels (black) each side drew.
struct Comparison
{
    long pixels = 0, differing = 0, linesA = 0, linesB = 0;

    void Add(COLORREF a, COLORREF b)
    {
        ++pixels;
        differing += a != b;
        linesA += a == kBlack;
        linesB += b == kBlack;
    }
    std::string Text(const char* nameA, const char* nameB) const
    {
        return std::to_string(differing) + " of " + std::to_string(pixels) +
               " pixels differ; line pixels: " + nameA + " " + std::to_string(linesA) + ", " +
               nameB + " " + std::to_string(linesB);
    }
};
}

PaintBench::PaintBench(HWND hDialog, SampleLog& log) : m_hDialog(hDialog), m_log(log)
{
    bool asLaidOut = true;
    for (int i = 0; i < kFrameCount; ++i)
    {
        const DialogLayout::Frame& expected = DialogLayout::kFrames[i];
        const HWND hFrame = GetDlgItem(hDialog, expected.id);
        m_frames[i].Attach(hFrame);
        m_pFrames[i] = &m_frames[i];
        m_hFrames[i] = hFrame;
        m_rcFrames[i] = {};
        if (hFrame != nullptr && GetClientRect(hFrame, &m_rcFrames[i]))
            MapWindowPoints(hFrame, hDialog, reinterpret_cast<POINT*>(&m_rcFrames[i]), 2);
        const RECT& r = m_rcFrames[i];
        asLaidOut = asLaidOut && r.left == expected.x && r.top == expected.y &&
                    r.right - r.left == expected.width && r.bottom - r.top == expected.height;
    }
    NoteFrames(m_log, m_hFrames, m_rcFrames, kFrameCount); // where and how the peers draw
    m_log.Note("check.layout", asLaidOut ? "the frames are where the dialog's layout has them"
                                         : "NO: the frames are not where the layout has them");
    // The buffers of the checks and the floors are sized and indexed by the layout.
    if (!asLaidOut)
        throw std::runtime_error("the frames are not where harness/DialogLayout.h has them (see "
                                 "the frame notes): no benchmark runs on them");
}

SIZE PaintBench::FrameSize(int frame) const
{
    const RECT& r = m_rcFrames[frame];
    return {r.right - r.left, r.bottom - r.top};
}

PaintBench::Frames PaintBench::Capture() const
{
    Frames shots;
    for (int i = 0; i < kFrameCount; ++i)
    {
        const SIZE size = FrameSize(i);
        shots.push_back(std::make_unique<MemorySurface>(size.cx, size.cy));
        shots.back()->CopyFrom(m_hFrames[i]);
    }
    return shots;
}

void PaintBench::LivePaint()
{
    const RECT corner = {0, 0, 3, 3};
    InvalidateRect(m_hDialog, &corner, TRUE);
    UpdateWindow(m_hDialog);
}

void PaintBench::DrawPlots()
{
    DrawDemoPlots(m_frames[kSine], m_frames[kSpiral], m_frames[kWalk], m_frames[kLarge]);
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

void PaintBench::Check(const std::wstring& linesOut)
{
    // One paint draws one walk, 2000 values: the next value shows how many paints ran.
    const unsigned seed = 77;
    CrtSrand(seed);
    LivePaint();
    m_log.Note("check.live_paint_runs_once",
               CrtRand() == CrtValueAfter(2 * kDemoSamples, seed) ? "yes" : "NO");

    // The same walk drawn by Grelk (DrawDemoPlots) and by the native floor, then shown by the
    // floor's present step: every pixel of the four frames should agree (GDI may round
    // Bresenham's exact ties the other way, which would show here).
    CrtSrand(seed);
    DrawPlots();
    const Frames grelk = Capture();
    CrtSrand(seed);
    NativeFloor floor;
    FloorPaint(floor);
    Comparison native, shown;
    const FloorPresent present(m_hDialog, m_hFrames, m_rcFrames);
    present.Show(floor);
    const Frames presented = Capture();
    for (int i = 0; i < kFrameCount; ++i)
    {
        const RECT& r = m_rcFrames[i];
        for (int y = 0; y < grelk[i]->Height(); ++y)
            for (int x = 0; x < grelk[i]->Width(); ++x)
            {
                const COLORREF fromFloor = floor.Pixel(r.left + x, r.top + y);
                native.Add(grelk[i]->Pixel(x, y), fromFloor);
                shown.Add(fromFloor, presented[i]->Pixel(x, y));
            }
    }
    m_log.Note("check.floor_vs_gdi", native.Text("GDI", "floor"));
    m_log.Note("check.floor_present", shown.Text("floor", "on screen"));

    // The program's first walk (the stream from its start) drawn from memory by Grelk and by the
    // bare GDI floor. Grelk's line pixels are what the Cairo peer's are compared with.
    CrtSrand(1);
    const DemoData first(1);
    DrawFromMemory(m_pFrames, first, 0);
    const Frames drawing = Capture();
    SIZE sizes[kFrameCount];
    for (int i = 0; i < kFrameCount; ++i)
        sizes[i] = FrameSize(i);
    BareGdiFloor(first, sizes).Paint(m_hFrames, 0);
    const Frames bare = Capture();
    Comparison bareGdi;
    for (int i = 0; i < kFrameCount; ++i)
        for (int y = 0; y < drawing[i]->Height(); ++y)
            for (int x = 0; x < drawing[i]->Width(); ++x)
                bareGdi.Add(drawing[i]->Pixel(x, y), bare[i]->Pixel(x, y));
    m_log.Note("check.bare_gdi_vs_grelk", bareGdi.Text("Grelk", "bare GDI"));
    m_log.Note("lines.grelk", std::to_string(bareGdi.linesA));
    if (!linesOut.empty())
        WriteLines(linesOut, drawing);
}

// A binary PGM of the dialog's client area: 0 where a frame shows a line pixel, 255 elsewhere.
void PaintBench::WriteLines(const std::wstring& path, const Frames& frames) const
{
    const int width = DialogLayout::kClientWidth, height = DialogLayout::kClientHeight;
    std::vector<unsigned char> gray(static_cast<size_t>(width) * height, 255);
    for (int i = 0; i < kFrameCount; ++i)
    {
        const RECT& r = m_rcFrames[i];
        if (r.left < 0 || r.top < 0 || r.left + frames[i]->Width() > width ||
            r.top + frames[i]->Height() > height)
            throw std::out_of_range("a frame lies outside the line pixels' image");
        for (int y = 0; y < frames[i]->Height(); ++y)
            for (int x = 0; x < frames[i]->Width(); ++x)
                if (frames[i]->Pixel(x, y) == kBlack)
                    gray[(r.top + y) * width + r.left + x] = 0;
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"wb"), std::fclose);
    if (file == nullptr)
        throw std::runtime_error("cannot write the line pixels' file");
    std::fprintf(file.get(), "P5\n%d %d\n255\n", width, height);
    std::fwrite(gray.data(), 1, gray.size(), file.get());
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
    plotIn(kSine, a.x.data(), a.y.data(), a.x2.data(), a.y2.data());

    watch.Restart();
    MakeSpiralSeries(a.x.data(), a.y.data());
    maths += watch.Microseconds();
    plotIn(kSpiral, a.x.data(), a.y.data(), nullptr, nullptr);

    watch.Restart();
    MakeWalkSeries(a.x.data(), a.y.data());
    maths += watch.Microseconds();
    plotIn(kWalk, a.x.data(), a.y.data(), nullptr, nullptr);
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
        const DataRange range = RangeOf(x, y, kDemoSamples);
        floor.Series(plot, range, x, y, kDemoSamples);
        if (x2 != nullptr)
            floor.Series(plot, range, x2, y2, kDemoSamples);
        t.lines += watch.Microseconds();
    };

    DemoSequence(t.maths, [&](int frame, const double* x, const double* y, const double* x2,
                              const double* y2) { plotIn(m_rcFrames[frame], x, y, x2, y2); });
}

void PaintBench::FloorDrawing(NativeFloor& floor, const DemoData& data, int walk)
{
    for (int i = 0; i < kFrameCount; ++i)
    {
        const RECT plot = floor.Panel(m_rcFrames[i]);
        const DemoData::Plots plots = data.Frame(i, walk);
        const DemoData::Series& first = *plots.first;
        const DataRange range = RangeOf(first.x.data(), first.y.data(), first.Count());
        floor.Series(plot, range, first.x.data(), first.y.data(), first.Count());
        if (plots.second != nullptr)
            floor.Series(plot, range, plots.second->x.data(), plots.second->y.data(),
                         plots.second->Count());
    }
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
              {{"", [this] { DrawPlots(); }}, {"floor", [&] { FloorPaint(floor); }}});

    // Series made before the clock; every kind of paint takes the walks in the same turn.
    const DemoData data(kWalkPool);
    SIZE sizes[kFrameCount];
    for (int i = 0; i < kFrameCount; ++i)
        sizes[i] = FrameSize(i);
    const BareGdiFloor bare(data, sizes);
    auto next = [](int& walk) {
        const int w = walk;
        walk = (walk + 1) % kWalkPool;
        return w;
    };
    int grelkWalk = 0, floorWalk = 0, bareWalk = 0;
    Alternate("drawing", blocks, paintsPerBlock,
              {{"", [&] { DrawFromMemory(m_pFrames, data, next(grelkWalk)); }},
               {"floor", [&] { FloorDrawing(floor, data, next(floorWalk)); }},
               {"bare_gdi", [&] { bare.Paint(m_hFrames, next(bareWalk)); }}});

    const FloorPresent present(m_hDialog, m_hFrames, m_rcFrames);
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
