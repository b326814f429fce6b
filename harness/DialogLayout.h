// Where the main dialog puts its frames, in client pixels, as laid out with Tahoma's 6 x 13 dialog
// base units: each of the template's x, y, cx and cy times 6/4 across or 13/8 down, rounded.
// Under another dialog font these numbers do not hold (one of the tests' Wine-only assumptions, docs/testing.md).
// Plain numbers, no Windows header: the bench's native Cairo peer reads them too.
#pragma once

#include "plot/DrawDemoPlots.h"

namespace DialogLayout
{
// The main dialog's template size in dialog units, as res/Grelk.rc gives it.
constexpr int kUnitsWide = 778, kUnitsHigh = 401;

// The main dialog's client area: 778 * 6 / 4 = 1167 and 401 * 13 / 8 = 651.6, rounded.
constexpr int kClientWidth = 1167, kClientHeight = 652;

// Client sizes of the frames.
constexpr int kSmallWidth = 432, kSineHeight = 176, kSmallHeight = 185;
constexpr int kLargeWidth = 702, kLargeHeight = 566;

// One frame's client rectangle: its place and size in the dialog's client area (an etched frame
// has no border outside its client area).
struct Frame
{
    int x, y, width, height;
};

// Indexed by DemoFrame (the frames' ids are CGrelkDlg::kFrameIds). The spiral's y is
// 156 * 13 / 8 = 253.5 and the walk's 276 * 13 / 8 = 448.5, both rounded up.
constexpr Frame kFrames[kDemoFrames] = {
    {720, 68, kSmallWidth, kSineHeight},   // sine
    {720, 254, kSmallWidth, kSmallHeight}, // spiral
    {720, 449, kSmallWidth, kSmallHeight}, // walk
    {9, 68, kLargeWidth, kLargeHeight},    // large walk
};
}
