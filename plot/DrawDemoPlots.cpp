// The paint-time body of the main window: computes the series and plots them into the frames.
#include "plot/DrawDemoPlots.h"

#include "platform/CClientDC.h"
#include "platform/CWnd.h"
#include "plot/CGrelkGraph.h"
#include "plot/DemoSeries.h"

#include <vector>

namespace
{
// The panel over the frame's whole client area; the frame's surface is held only for this call.
void PlotInFrame(CWnd& frame, const double* x, const double* y, const double* x2 = nullptr,
                 const double* y2 = nullptr)
{
    CClientDC dc(&frame);
    CRect rect;
    frame.GetClientRect(&rect);
    DrawDemoPanel(dc, rect, x, y, x2, y2);
}
}

void DrawDemoPanel(CDC& dc, const CRect& rect, const double* x, const double* y, const double* x2,
                   const double* y2)
{
    CGrelkGraph graph(&dc, rect);
    graph.AutoScale(x, y, 0, kDemoSamples);
    graph.Plot(x, y, 0, kDemoSamples);
    if (x2 != nullptr)
        graph.Plot(x2, y2, 0, kDemoSamples);
}

void DrawDemoPlots(CWnd& frameSine, CWnd& frameSpiral, CWnd& frameWalk, CWnd& frameWalkLarge)
{
    std::vector<double> x(kDemoSamples), y(kDemoSamples), x2(kDemoSamples), y2(kDemoSamples);

    MakeSineSeries(x.data(), y.data(), x2.data(), y2.data());
    PlotInFrame(frameSine, x.data(), y.data(), x2.data(), y2.data());

    MakeSpiralSeries(x.data(), y.data());
    PlotInFrame(frameSpiral, x.data(), y.data());

    MakeWalkSeries(x.data(), y.data());
    PlotInFrame(frameWalk, x.data(), y.data());
    PlotInFrame(frameWalkLarge, x.data(), y.data());
}
