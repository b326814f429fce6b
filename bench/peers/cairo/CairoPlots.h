// The dialog's four plots drawn by Cairo onto an image surface of the dialog's client size.
#pragma once

#include "bench/common/LinePgm.h"
#include "bench/common/PixelMap.h"
#include "harness/DemoData.h"

#include <cairo.h>

// As a C or C++ program would draw them with Cairo: no antialiasing, lines one pixel wide
// through the centres of the pixels the panel's mapping gives, two filled rectangles a panel.
class CairoPlots
{
public:
    CairoPlots();
    ~CairoPlots();
    CairoPlots(const CairoPlots&) = delete;
    CairoPlots& operator=(const CairoPlots&) = delete;

    // One paint: a context on the surface, the four panels and their series with walk `walk`.
    void Paint(const DemoData& data, int walk);
    // The panel of frame `frame` (a DemoFrame), without lines, and a context for
    // drawing on it, as the scaling rows draw onto a painted panel. The caller destroys it.
    cairo_t* PanelContext(int frame);
    // The panel's plot area of frame `frame`, in the surface's pixels (inset as the panel's).
    static void PlotArea(int frame, int& left, int& top, int& right, int& bottom);
    // One series mapped into the plot area as the panel maps it, stroked as one path, or with
    // `run` > 0 as paths of `run` segments each (much faster for long self-crossing paths,
    // whose single path Cairo's stroker must resolve as a whole).
    static void Stroke(cairo_t* cr, const PixelMap& map, const double* x, const double* y,
                       int count, int run = 0);

    // The pixels inside the four frames that have the line colour (black).
    LineMask Lines();
    bool SavePng(const char* path);

private:
    cairo_t* Context();
    static void Panel(cairo_t* cr, int frame);

    cairo_surface_t* m_surface;
};
