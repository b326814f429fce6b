// The drawing of the four plots from series already in memory, by Grelk and by the native floor:
// what DrawDemoPlots and the floor's paint do after their maths.
#pragma once

#include "bench/paint/NativeFloor.h"
#include "harness/DemoData.h"
#include "platform/CWnd.h"

#include <windows.h>

// The four frames, each through its own surface (GetDC and ReleaseDC), in the demo's order,
// with walk `walk` of `data`.
void DrawFromMemory(CWnd* const frames[kDemoFrames], const DemoData& data, int walk);

// The same into the native floor's buffer, each frame's panel on its client area in the
// dialog's client coordinates (`rcFrames`, in the demo's order).
void DrawFloorFromMemory(NativeFloor& floor, const RECT rcFrames[kDemoFrames], const DemoData& data,
                         int walk);
