// How CGrelkGraph::Plot scales with the series' length, against the floor drawing the same walks.
#pragma once

#include "bench/common/SampleLog.h"
#include "platform/CStatic.h"

#include <windows.h>

class ScalingBench
{
public:
    // `hFrame` is the large frame; `rcInDialog` its client area in the dialog's coordinates,
    // where the floor draws the same walks.
    ScalingBench(HWND hFrame, const RECT& rcInDialog, SampleLog& log);
    ScalingBench(const ScalingBench&) = delete;
    ScalingBench& operator=(const ScalingBench&) = delete;

    // For walks of each of kScalingCounts' lengths: `samples` alternating timings of Plot, of one PlotLineTo
    // a sample and of the floor, each over at least 1e5 segments, in millions of segments a second.
    void Run(int samples);

private:
    CStatic m_frame;
    RECT m_rcInDialog;
    SampleLog& m_log;
};
