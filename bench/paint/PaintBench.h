// Paint benchmarks on the live main dialog: the plots, the drawing alone, the whole paint, its
// parts, the floors, memory.
#pragma once

#include "bench/common/DemoData.h"
#include "bench/common/SampleLog.h"
#include "bench/paint/NativeFloor.h"
#include "harness/MemorySurface.h"
#include "platform/CStatic.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PaintBench
{
public:
    // The dialog must be shown, on screen, and already painted once. Logs the frames' places
    // (the peers draw there) and whether they are where the dialog's layout has them.
    PaintBench(HWND hDialog, SampleLog& log);
    PaintBench(const PaintBench&) = delete;
    PaintBench& operator=(const PaintBench&) = delete;

    // Working set after the first paint and after `paints` more whole paints of the dialog.
    void Memory(int paints);
    // Notes whether one invalidation runs exactly one paint, and how the pixels of the floors
    // (native, with its present, and bare GDI) compare with Grelk's for the same walk. Writes Grelk's line pixels of the
    // program's first walk to `linesOut` (a PGM of the dialog's client area), if not empty.
    void Check(const std::wstring& linesOut);
    // In blocks, each alternation against floors of its own: DrawDemoPlots with its maths
    // against the native floor with the same maths; the drawing alone, from series in memory,
    // against the native floor's drawing and the bare GDI floor; the whole dialog paint against
    // the native floor with its maths and a present step.
    void Paint(int blocks, int paintsPerBlock);
    // The paint split into maths, fills and lines, for Grelk and the floor alike, and the lines
    // drawn with one PlotLineTo a sample, as Plot drew them before it used PolylineTo.
    void Parts(int blocks, int paintsPerBlock);

    HWND LargeFrame() const { return m_frames[kLarge].GetSafeHwnd(); }
    const RECT& LargeFrameRect() const { return m_rcFrames[kLarge]; }

private:
    enum
    {
        kSine,
        kSpiral,
        kWalk,
        kLarge,
        kFrameCount
    };

    struct PartTimes
    {
        double maths = 0, fills = 0, lines = 0;
    };

    template <class PlotIn>
    static void DemoSequence(double& maths, PlotIn plotIn);
    void LivePaint();
    void DrawPlots();
    void TimedPlots(PartTimes& t, bool pointByPoint);
    void FloorPaint(NativeFloor& floor);
    void TimedFloorPaint(NativeFloor& floor, PartTimes& t);
    void FloorDrawing(NativeFloor& floor, const DemoData& data, int walk);
    void Alternate(const std::string& name, int blocks, int paintsPerBlock,
                   const std::vector<std::pair<std::string, std::function<void()>>>& paints);
    using Frames = std::vector<std::unique_ptr<MemorySurface>>;
    Frames Capture() const;
    void WriteLines(const std::wstring& path, const Frames& frames) const;
    SIZE FrameSize(int frame) const;

    HWND m_hDialog;
    SampleLog& m_log;
    CStatic m_frames[kFrameCount];
    CWnd* m_pFrames[kFrameCount];
    HWND m_hFrames[kFrameCount];
    RECT m_rcFrames[kFrameCount]; // each frame's client area in the dialog's client coordinates
};
