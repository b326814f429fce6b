// Grelk's drawing of the four plots from series already in memory: what DrawDemoPlots does
// after its maths.
#pragma once

#include "bench/common/DemoData.h"
#include "platform/CDC.h"
#include "platform/CRect.h"
#include "platform/CWnd.h"

// One frame's panel on `dc` over `rect`, fitted to the first series, with its series plotted.
void DrawPanelFromMemory(CDC& dc, const CRect& rect, DemoData::Plots plots);

// The four frames, each through its own surface (GetDC and ReleaseDC), in the demo's order,
// with walk `walk` of `data`.
void DrawFromMemory(CWnd* const frames[DemoData::kFrames], const DemoData& data, int walk);
