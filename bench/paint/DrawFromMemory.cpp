// The steps of DrawDemoPlots' PlotInFrame, with the series taken from memory.
#include "bench/paint/DrawFromMemory.h"

#include "platform/CClientDC.h"
#include "plot/CGrelkGraph.h"

void DrawPanelFromMemory(CDC& dc, const CRect& rect, DemoData::Plots plots)
{
    const DemoData::Series& first = *plots.first;
    CGrelkGraph graph(&dc, rect);
    graph.AutoScale(first.x.data(), first.y.data(), 0, first.Count());
    graph.Plot(first.x.data(), first.y.data(), 0, first.Count());
    if (plots.second != nullptr)
        graph.Plot(plots.second->x.data(), plots.second->y.data(), 0, plots.second->Count());
}

void DrawFromMemory(CWnd* const frames[DemoData::kFrames], const DemoData& data, int walk)
{
    for (int i = 0; i < DemoData::kFrames; ++i)
    {
        CClientDC dc(frames[i]);
        CRect rect;
        frames[i]->GetClientRect(&rect);
        DrawPanelFromMemory(dc, rect, data.Frame(i, walk));
    }
}
