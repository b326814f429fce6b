// Paint benchmarks on the live main dialog: the plots, the whole paint, its parts, the floor, memory.
#pragma once

#include "bench/NativeFloor.h"
#include "bench/SampleLog.h"
#include "platform/CStatic.h"

#include <windows.h>

class PaintBench
{
public:
    // The dialog must be shown, on screen, and already painted once.
    PaintBench(HWND hDialog, SampleLog& log);
    PaintBench(const PaintBench&) = delete;
    PaintBench& operator=(const PaintBench&) = delete;

    // Working set after the first paint and after `paints` more whole paints of the dialog.
    void Memory(int paints);
    // Notes whether one invalidation runs exactly one paint, and how the floor's pixels
    // compare with what GDI drew for the same walk.
    void Check();
    // DrawDemoPlots, then the whole dialog paint, each in blocks alternating with the floor's.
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

    HWND m_hDialog;
    SampleLog& m_log;
    CStatic m_frames[kFrameCount];
    RECT m_rcFrames[kFrameCount]; // each frame's client area in the dialog's client coordinates
};
