// Wine's floor for launch to first paint: one empty window, and what its complete paint shows.
#pragma once

#include "harness/DialogLayout.h"

#include <windows.h>

// The class brush's colour, which nothing else on the screen shows, so that only the window's
// own erase can fill its client area with it. The client area is the main dialog's.
constexpr COLORREF kFloorWindowColor = RGB(0x2E, 0x8B, 0x57);
constexpr int kFloorWindowWidth = DialogLayout::kClientWidth;
constexpr int kFloorWindowHeight = DialogLayout::kClientHeight;
