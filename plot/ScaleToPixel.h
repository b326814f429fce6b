// The mapping of one data coordinate to one pixel coordinate, apart from any drawing.
#pragma once

// Returns origin + trunc((v - lo) / (hi - lo) * span), the double truncated toward zero.
// For x, origin is the plot's left edge and span its width (right - left); for y, origin is the
// bottom edge and span is top - bottom (negative), so that y grows upward and hi lands on top.
//
// Every input has a defined result; none of these changes a value that the plain formula gives:
// - a zero-width range (hi == lo), a NaN value or a NaN range maps to the middle,
//   origin + trunc(span / 2);
// - a range too wide for a double (hi - lo overflows) is scaled in halves, exactly;
// - a result beyond +-kPixelLimit (infinite values, points far outside the fitted range) is
//   clamped to it, the coordinate range that GDI accepts, before any conversion to int.
int ScaleToPixel(double v, double lo, double hi, int origin, int span);

constexpr int kPixelLimit = (1 << 27) - 1;
