// Fills, mapping and Bresenham lines of the native floor.
#include "bench/paint/NativeFloor.h"

#include <algorithm>
#include <cstdlib>

NativeFloor::NativeFloor() : m_pixels(static_cast<size_t>(kWidth) * kHeight, 0x00FFFFFF)
{
}

RECT NativeFloor::Panel(const RECT& frame)
{
    Fill(frame, kFrameColor);
    using PanelStyle::kInset;
    const RECT plot = {frame.left + kInset, frame.top + kInset, frame.right - kInset,
                       frame.bottom - kInset};
    Fill(plot, kPlotColor);
    return plot;
}

void NativeFloor::Series(const RECT& plot, const DataRange& range, const double* x, const double* y,
                         int count)
{
    const PixelMap map(plot.left, plot.top, plot.right, plot.bottom, range);
    int px = map.X(x[0]), py = map.Y(y[0]);
    for (int i = 1; i < count; ++i)
    {
        const int nx = map.X(x[i]), ny = map.Y(y[i]);
        Line(px, py, nx, ny);
        px = nx;
        py = ny;
    }
}

bool NativeFloor::Inside(int x, int y)
{
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
}

void NativeFloor::Fill(const RECT& rect, uint32_t color)
{
    const int left = std::max<int>(rect.left, 0), right = std::min<int>(rect.right, kWidth);
    const int top = std::max<int>(rect.top, 0), bottom = std::min<int>(rect.bottom, kHeight);
    if (left >= right) // past the buffer's side, or inverted: a fill of no pixels
        return;
    for (int y = top; y < bottom; ++y)
        std::fill(&m_pixels[y * kWidth + left], &m_pixels[y * kWidth + right], color);
}

void NativeFloor::Line(int x0, int y0, int x1, int y1)
{
    // The pixels of a line lie between its ends: with both in the buffer, every one is.
    if (!Inside(x0, y0) || !Inside(x1, y1))
        return;
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int stepX = x1 < x0 ? -1 : 1;
    const int stepY = (y1 < y0 ? -1 : 1) * kWidth;
    uint32_t* p = &m_pixels[y0 * kWidth + x0];
    // Bresenham along the major axis. GDI's rule for exact half-pixel ties: a step of the
    // minor axis toward smaller coordinates is taken at a tie, one toward larger ones is not.
    const bool xMajor = dx > dy;
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const int majorStep = xMajor ? stepX : stepY, minorStep = xMajor ? stepY : stepX;
    const int bias = (xMajor ? y1 < y0 : x1 < x0) ? 1 : 0;
    int err = 2 * minor - major;
    for (int i = 0; i < major; ++i)
    {
        *p = kLineColor;
        if (err + bias > 0)
        {
            p += minorStep;
            err -= 2 * major;
        }
        err += 2 * minor;
        p += majorStep;
    }
}

COLORREF NativeFloor::Pixel(int x, int y) const
{
    if (!Inside(x, y))
        return CLR_INVALID;
    const uint32_t rgb = m_pixels[y * kWidth + x];
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
