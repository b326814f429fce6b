// A rectangle in device pixels; fills cover left <= x < right and top <= y < bottom.
#pragma once

#include <windows.h>

#include <algorithm>
#include <climits>

// Defined for any int rectangle, as a caller's may lie anywhere: a width, height or moved edge
// that does not fit in int is held at INT_MIN or INT_MAX; every other result is exact.
class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}

    int Width() const { return Saturate(static_cast<long long>(right) - left); }
    int Height() const { return Saturate(static_cast<long long>(bottom) - top); }

    // Each edge moves inward by x or y (outward for a negative amount).
    void DeflateRect(int x, int y)
    {
        left = Saturate(static_cast<long long>(left) + x);
        top = Saturate(static_cast<long long>(top) + y);
        right = Saturate(static_cast<long long>(right) - x);
        bottom = Saturate(static_cast<long long>(bottom) - y);
    }

    bool operator==(const CRect& other) const
    {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }

private:
    static int Saturate(long long value)
    {
        return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }
};
