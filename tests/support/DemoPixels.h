// Pixels of the demo plots' first paint after the generator is seeded with 1, worked out by hand
// for the frames of DialogLayout: x maps to left + trunc((x - min) / (max - min) * width) and y to
// bottom - trunc((y - min) / (max - min) * height) of the plot area, the frame inset by 4.
#pragma once

#include "harness/DialogLayout.h"

#include <windows.h>

namespace DemoPixels
{
// The numbers below hold only for these sizes: a change of layout means working them out again.
static_assert(DialogLayout::kSmallWidth == 432 && DialogLayout::kSineHeight == 176 &&
                  DialogLayout::kSmallHeight == 185 && DialogLayout::kLargeWidth == 702 &&
                  DialogLayout::kLargeHeight == 566,
              "the demo's pixels were worked out for other frame sizes");

// Sine frame 432 x 176, plot area (4, 4, 428, 172): x in [0, 18.8307], y in [-1, 1].
constexpr POINT kSineStart = {4, 88};     // (0, 0): 172 - trunc(0.5 * 168)
constexpr POINT kCosineStart = {74, 156}; // (3.14159, -0.8): 4 + trunc(70.74), 172 - trunc(16.8)

// A row of black pixels: the segment from the first walk's second sample (1, 1) to its third
// (2, 1), the walk spanning x in [-16, 27] and y in [-6, 34]; LineTo leaves out the end pixel.
struct BlackRow
{
    RECT pixels;
    int count;
};
// Small frame 432 x 185, plot area (4, 4, 428, 181): x 4 + trunc(17 / 43 * 424) = 171 to
// 4 + trunc(18 / 43 * 424) = 181, y 181 - trunc(7 / 40 * 177) = 151.
constexpr BlackRow kFirstWalkSmall = {{171, 151, 181, 152}, 10};
// Large frame 702 x 566, plot area (4, 4, 698, 562): x 278 to 294, y 562 - trunc(7 / 40 * 558) = 465.
constexpr BlackRow kFirstWalkLarge = {{278, 465, 294, 466}, 16};
}
