// The paint's work in plain C++ with no GDI: fills and 1-pixel lines into a 32-bit buffer.
#pragma once

#include "bench/common/PixelMap.h"
#include "harness/DialogLayout.h"
#include "plot/PanelStyle.h"

#include <windows.h>

#include <cstdint>
#include <vector>

// A colour as a 32-bit DIB stores it: 0x00RRGGBB.
constexpr uint32_t DibColour(PanelStyle::Colour c)
{
    return static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue);
}

// A bound on what any drawing library can do for the same plots: the same panels (two fills
// each), the same pixel mapping and the same lines as GDI's LineTo (Bresenham, end pixel left
// out), written straight into memory. Rectangles and points are in buffer coordinates.
class NativeFloor
{
public:
    static const int kWidth = DialogLayout::kClientWidth; // the main dialog's client area
    static const int kHeight = DialogLayout::kClientHeight;
    static const uint32_t kFrameColor = DibColour(PanelStyle::kBorder);
    static const uint32_t kPlotColor = DibColour(PanelStyle::kPlotArea);
    static const uint32_t kLineColor = 0x00000000;

    NativeFloor();

    // The two fills of a panel on `frame`; returns its plot area (inset as the panel's).
    RECT Panel(const RECT& frame);
    // Maps the samples into `plot` fitted to `range` and joins them with Line.
    void Series(const RECT& plot, const DataRange& range, const double* x, const double* y,
                int count);

    // The part of `rect` inside the buffer; nothing for an inverted rectangle.
    void Fill(const RECT& rect, uint32_t color);
    // From (x0, y0) toward (x1, y1), leaving the end pixel out as LineTo does; nothing if an
    // end lies off the buffer.
    void Line(int x0, int y0, int x1, int y1);

    // The pixel as GetPixel would report it (0x00BBGGRR), for comparison with GDI; CLR_INVALID
    // off the buffer, as GetPixel off its surface.
    COLORREF Pixel(int x, int y) const;
    // The buffer's rows, top down, kWidth pixels each, as a 32-bit DIB stores them.
    const uint32_t* Bits() const { return m_pixels.data(); }

    // Whether (x, y) is a pixel of the buffer.
    static bool Inside(int x, int y);

private:
    std::vector<uint32_t> m_pixels;
};
