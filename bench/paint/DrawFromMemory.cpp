// The steps of DrawDemoPlots and of the floor's paint, with the series taken from memory.
#include "bench/paint/DrawFromMemory.h"

#include "harness/DemoPanel.h"
#include "platform/CClientDC.h"

// Replays one walk's stored series, either onto the live windows or into the native floor's
// buffer. Both functions go through the frames in the same order and ask the data for the same
// plots, so their results correspond frame by frame.
void DrawFromMemory(CWnd* const frames[kDemoFrames], const DemoData& data, int walk)
{
    for (int i = 0; i < kDemoFrames; ++i)
    {
        CClientDC dc(frames[i]);
        CRect rect;
        frames[i]->GetClientRect(&rect);
        DrawPanelFromMemory(dc, rect, data.Frame(i, walk));
    }
}

void DrawFloorFromMemory(NativeFloor& floor, const RECT rcFrames[kDemoFrames], const DemoData& data,
                         int walk)
{
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const RECT plot = floor.Panel(rcFrames[i]);
        const DemoData::Plots plots = data.Frame(i, walk);
        const DemoData::Series& first = *plots.first;
        // One range, from the first series, scales both, as both lines share a plot.
        const DataRange range = RangeOf(first.x.data(), first.y.data(), first.Count());
        floor.Series(plot, range, first.x.data(), first.y.data(), first.Count());
        // A frame with a single series has a null second.
        if (plots.second != nullptr)
            floor.Series(plot, range, plots.second->x.data(), plots.second->y.data(),
                         plots.second->Count());
    }
}
