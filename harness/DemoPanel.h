// One frame's panel drawn from the demo's series in memory, as DrawDemoPlots draws it.
#pragma once

#include "harness/DemoData.h"
#include "platform/CDC.h"
#include "platform/CRect.h"
#include "plot/DrawDemoPlots.h"

// DrawDemoPanel on `dc` over `rect`, with the series of one frame of DemoData.
inline void DrawPanelFromMemory(CDC& dc, const CRect& rect, DemoData::Plots plots)
{
    const DemoData::Series* second = plots.second;
    DrawDemoPanel(dc, rect, plots.first->x.data(), plots.first->y.data(),
                  second != nullptr ? second->x.data() : nullptr,
                  second != nullptr ? second->y.data() : nullptr);
}
