// A reusable plot panel: a two-colour frame, a scale fitted to one series, series as polylines.
#pragma once

#include "platform/CBrush.h"
#include "platform/CDC.h"
#include "platform/CRect.h"
#include "plot/CAxisScale.h"
#include "plot/PanelStyle.h"

// Use: construct (paints the panel), AutoScale once, Plot any number of series in that scale,
// destroy. The surface is borrowed for the panel's life and never released or cleared by it.
// Lines use whatever pen the surface carries (a fresh DC's is solid black, one pixel wide).
//
// Behaviour the program's own data never reach, defined so that any caller's data are safe:
// - Before AutoScale every range is [0, 0], a zero-width range, so points map to the middle.
// - Zero-width ranges, NaN, infinities and far-away points map as CAxisScale says.
// - An empty slice (end <= first) draws nothing and leaves the scale and current position alone.
// - A frame narrower or lower than 8 pixels gives an inverted plot area (GetPlotRect returns it
//   as the inset makes it), which fills nothing: the border fill covers the whole frame. An
//   empty or inverted frame fills nothing at all. Points still map across the inverted area.
// - Any int rectangle is taken: the inset holds its edges at INT_MIN and INT_MAX (CRect) and
//   the spans are computed in 64 bits, so points map as CAxisScale says; GDI clips the fills
//   of a frame far out to the surface.
class CGrelkGraph
{
public:
    // The border's and the plot area's fills, PanelStyle's colours as GDI takes them.
    static constexpr COLORREF kBorderColor =
        RGB(PanelStyle::kBorder.red, PanelStyle::kBorder.green, PanelStyle::kBorder.blue);
    static constexpr COLORREF kPlotAreaColor =
        RGB(PanelStyle::kPlotArea.red, PanelStyle::kPlotArea.green, PanelStyle::kPlotArea.blue);

    CGrelkGraph(CDC* pDC, CRect rect);
    ~CGrelkGraph();
    CGrelkGraph(const CGrelkGraph&) = delete;
    CGrelkGraph& operator=(const CGrelkGraph&) = delete;

    BOOL AutoScale(const double* x, const double* y, int first, int end);
    BOOL Plot(const double* x, const double* y, int first, int end);
    int PlotMoveTo(double x, double y);
    int PlotLineTo(double x, double y);

    const CRect& GetPlotRect() const { return m_rcPlot; }

private:
    void FitScales();

    CDC* m_pDC;
    CRect m_rcFrame;
    CRect m_rcPlot;
    double m_xMin = 0;
    double m_xMax = 0;
    double m_yMin = 0;
    double m_yMax = 0;
    CBrush m_brFrame;
    CBrush m_brPlot;
    COLORREF m_crFrame;
    COLORREF m_crPlot;
    CAxisScale m_scaleX{0, 0, 0, 0}; // the one mapping of every point drawn, from the ranges
    CAxisScale m_scaleY{0, 0, 0, 0}; // and the plot area: set at construction and by AutoScale
};
