// A rectangle in device pixels; fills cover left <= x < right and top <= y < bottom.
#pragma once

#include <windows.h>

class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    void DeflateRect(int x, int y)
    {
        left += x;
        top += y;
        right -= x;
        bottom -= y;
    }

    bool operator==(const CRect& other) const
    {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};
