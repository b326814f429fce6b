// Cairo's image surface, fills and strokes for the peer.
#include "bench/peers/cairo/CairoPlots.h"

#include "harness/DialogLayout.h"
#include "plot/PanelStyle.h"

#include <cstdint>

namespace
{
using PanelStyle::kInset;

void SetColour(cairo_t* cr, PanelStyle::Colour colour)
{
    cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}
}

CairoPlots::CairoPlots()
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, DialogLayout::kClientWidth,
                                           DialogLayout::kClientHeight))
{
    // A new image surface starts zeroed, which is black in RGB24. The white stays around the
    // frames, since Paint fills only the frames themselves.
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
}

CairoPlots::~CairoPlots()
{
    cairo_surface_destroy(m_surface);
}

cairo_t* CairoPlots::Context()
{
    cairo_t* cr = cairo_create(m_surface);
    // Without antialiasing a stroked pixel is exactly black or untouched, and Lines counts exact
    // black only.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    return cr;
}

// A frame 702x566 at (9, 68) with an inset of 4 gives left 13, top 72, right 707, bottom 630.
void CairoPlots::PlotArea(int frame, int& left, int& top, int& right, int& bottom)
{
    const DialogLayout::Frame& f = DialogLayout::kFrames[frame];
    left = f.x + kInset;
    top = f.y + kInset;
    right = f.x + f.width - kInset;
    bottom = f.y + f.height - kInset;
}

// The border fills the whole frame and the plot area then covers its middle, which also wipes the
// lines of an earlier paint.
void CairoPlots::Panel(cairo_t* cr, int frame)
{
    const DialogLayout::Frame& f = DialogLayout::kFrames[frame];
    SetColour(cr, PanelStyle::kBorder);
    cairo_rectangle(cr, f.x, f.y, f.width, f.height);
    cairo_fill(cr);
    SetColour(cr, PanelStyle::kPlotArea);
    cairo_rectangle(cr, f.x + kInset, f.y + kInset, f.width - 2 * kInset, f.height - 2 * kInset);
    cairo_fill(cr);
}

// Reads the first sample unconditionally, so `count` must be at least 1. With 1000 samples and
// `run` 64, fifteen strokes cover 960 segments and the last one draws the remaining 39.
void CairoPlots::Stroke(cairo_t* cr, const PixelMap& map, const double* x, const double* y,
                        int count, int run)
{
    cairo_move_to(cr, map.X(x[0]) + 0.5, map.Y(y[0]) + 0.5);
    for (int i = 1; i < count; ++i)
    {
        const double px = map.X(x[i]) + 0.5, py = map.Y(y[i]) + 0.5;
        cairo_line_to(cr, px, py);
        if (run > 0 && i % run == 0)
        {
            cairo_stroke(cr);
            // Stroking clears the path and its current point. Without this move the next
            // cairo_line_to would only set a start, and a segment would be lost.
            cairo_move_to(cr, px, py);
        }
    }
    cairo_stroke(cr);
}

void CairoPlots::Paint(const DemoData& data, int walk)
{
    cairo_t* cr = Context();
    for (int frame = 0; frame < kDemoFrames; ++frame)
    {
        Panel(cr, frame);
        const DemoData::Plots plots = data.Frame(frame, walk);
        const DemoData::Series& first = *plots.first;
        int left, top, right, bottom;
        PlotArea(frame, left, top, right, bottom);
        // The first series alone sets the range, and a second one is drawn through the same map to
        // share its scale.
        const PixelMap map(left, top, right, bottom,
                           RangeOf(first.x.data(), first.y.data(), first.Count()));
        // Panel leaves the plot area's colour as the source, so black has to be set again for each
        // frame.
        cairo_set_source_rgb(cr, 0, 0, 0);
        Stroke(cr, map, first.x.data(), first.y.data(), first.Count());
        if (plots.second != nullptr)
            Stroke(cr, map, plots.second->x.data(), plots.second->y.data(), plots.second->Count());
    }
    cairo_destroy(cr);
}

cairo_t* CairoPlots::PanelContext(int frame)
{
    cairo_t* cr = Context();
    Panel(cr, frame);
    cairo_set_source_rgb(cr, 0, 0, 0);
    return cr;
}

LineMask CairoPlots::Lines()
{
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const int width = DialogLayout::kClientWidth;
    LineMask mask = EmptyLineMask();
    for (const DialogLayout::Frame& f : DialogLayout::kFrames)
        for (int y = f.y; y < f.y + f.height; ++y)
        {
            // The stride counts bytes and may exceed four times the width, so it is added before
            // the cast to 32-bit pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            for (int x = f.x; x < f.x + f.width; ++x)
                mask[y * width + x] = (row[x] & 0x00FFFFFF) == 0; // RGB24 leaves the top byte
        }
    return mask;
}

bool CairoPlots::SavePng(const char* path)
{
    return cairo_surface_write_to_png(m_surface, path) == CAIRO_STATUS_SUCCESS;
}
