// Paint benchmarks on the live main dialog: the plots, the drawing alone, the whole paint, its
// parts, the floors, memory. What they rest on is checked apart (PaintChecks).
#pragma once

#include "bench/common/SampleLog.h"
#include "bench/paint/LiveFrames.h"
#include "bench/paint/NativeFloor.h"
#include "harness/DemoData.h"

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class PaintBench
{
public:
    PaintBench(LiveFrames& frames, SampleLog& log);
    PaintBench(const PaintBench&) = delete;
    PaintBench& operator=(const PaintBench&) = delete;

    // Working set after the first paint and after `paints` more whole paints of the dialog.
    void Memory(int paints);
    // In blocks, each alternation against floors of its own: DrawDemoPlots with its maths
    // against the native floor with the same maths; the drawing alone, from series in memory,
    // against the native floor's drawing and the bare GDI floor; the whole dialog paint against
    // the native floor with its maths and a present step.
    void Paint(int blocks, int paintsPerBlock);
    // The paint split into maths, fills and lines, for Grelk and the floor alike, and the lines
    // drawn with one PlotLineTo a sample, as Plot drew them before it used PolylineTo.
    void Parts(int blocks, int paintsPerBlock);

private:
    struct PartTimes
    {
        double maths = 0, fills = 0, lines = 0;
    };

    template <class PlotIn>
    static void DemoSequence(double& maths, PlotIn plotIn);
    void LivePaint();
    void TimedPlots(PartTimes& t, bool pointByPoint);
    void FloorPaint(NativeFloor& floor);
    void TimedFloorPaint(NativeFloor& floor, PartTimes& t);
    void Alternate(const std::string& name, int blocks, int paintsPerBlock,
                   const std::vector<std::pair<std::string, std::function<void()>>>& paints);

    LiveFrames& m_frames;
    SampleLog& m_log;
};
