// The plot panel: painting at construction, fitting, and drawing series.
#include "plot/CGrelkGraph.h"

#include "plot/CAxisScale.h"
#include "plot/FindMinMax.h"

namespace
{
const int kPolylineChunk = 1024; // points mapped per PolylineTo call

// Whether logical units are device pixels: no scaling map mode and no world transform.
bool MapsOneToOne(HDC hdc)
{
    if (::GetMapMode(hdc) != MM_TEXT)
        return false;
    if (::GetGraphicsMode(hdc) != GM_ADVANCED)
        return true;
    XFORM xf;
    return ::GetWorldTransform(hdc, &xf) && xf.eM11 == 1 && xf.eM12 == 0 && xf.eM21 == 0 &&
           xf.eM22 == 1;
}

// Whether a polyline sets exactly the pixels of one LineTo per segment: true for a solid pen
// one device pixel wide copied onto the surface. That is a pen of width 0, one pixel whatever
// the mapping, or of width 1 where logical units are pixels; a mapping that scales widens a
// pen of width 1. A wider or styled pen joins its segments or carries its pattern across them,
// and a mixing mode such as XOR counts overlaps. Pens from ExtCreatePen take the LineTo loop.
bool PolylineMatchesLineTo(HDC hdc)
{
    const HGDIOBJ hPen = ::GetCurrentObject(hdc, OBJ_PEN);
    LOGPEN pen;
    return ::GetROP2(hdc) == R2_COPYPEN && ::GetObjectType(hPen) == OBJ_PEN &&
           ::GetObjectW(hPen, sizeof(pen), &pen) == sizeof(pen) && pen.lopnStyle == PS_SOLID &&
           (pen.lopnWidth.x == 0 || (pen.lopnWidth.x == 1 && MapsOneToOne(hdc)));
}
}

CGrelkGraph::CGrelkGraph(CDC* pDC, CRect rect)
    : m_pDC(pDC), m_rcFrame(rect), m_crFrame(kBorderColor), m_crPlot(kPlotAreaColor)
{
    m_brFrame.CreateSolidBrush(m_crFrame);
    m_brPlot.CreateSolidBrush(m_crPlot);
    m_rcPlot = m_rcFrame;
    m_rcPlot.DeflateRect(PanelStyle::kInset, PanelStyle::kInset);
    FitScales();
    // GDI fills an inverted rectangle mirrored, one pixel off, even past the frame's edges (a
    // frame under 8 pixels inverts the inset): fill only rectangles that hold a pixel.
    if (::IsRectEmpty(&m_rcPlot))
    {
        if (!::IsRectEmpty(&m_rcFrame))
            m_pDC->FillRect(&m_rcFrame, &m_brFrame);
        return;
    }
    // The border as four strips around the plot area: the pixels of filling the frame and then
    // the plot area, with each pixel written once instead of twice.
    const CRect border[] = {
        {m_rcFrame.left, m_rcFrame.top, m_rcFrame.right, m_rcPlot.top},
        {m_rcFrame.left, m_rcPlot.bottom, m_rcFrame.right, m_rcFrame.bottom},
        {m_rcFrame.left, m_rcPlot.top, m_rcPlot.left, m_rcPlot.bottom},
        {m_rcPlot.right, m_rcPlot.top, m_rcFrame.right, m_rcPlot.bottom},
    };
    for (const CRect& strip : border)
        m_pDC->FillRect(&strip, &m_brFrame);
    m_pDC->FillRect(&m_rcPlot, &m_brPlot);
}

CGrelkGraph::~CGrelkGraph()
{
    m_brPlot.DeleteObject();
    m_brFrame.DeleteObject();
}

BOOL CGrelkGraph::AutoScale(const double* x, const double* y, int first, int end)
{
    FindMinMax(&m_xMin, &m_xMax, x, first, end);
    FindMinMax(&m_yMin, &m_yMax, y, first, end);
    FitScales();
    return TRUE;
}

// y grows upward: its span runs from the bottom edge toward the top one. The spans are taken in
// 64 bits, as a caller's rectangle may be wider or taller than int holds.
void CGrelkGraph::FitScales()
{
    const RECT& r = m_rcPlot;
    m_scaleX = CAxisScale(m_xMin, m_xMax, r.left, static_cast<long long>(r.right) - r.left);
    m_scaleY = CAxisScale(m_yMin, m_yMax, r.bottom, static_cast<long long>(r.top) - r.bottom);
}

BOOL CGrelkGraph::Plot(const double* x, const double* y, int first, int end)
{
    if (end <= first)
        return TRUE;
    POINT last = {m_scaleX(x[first]), m_scaleY(y[first])};
    m_pDC->MoveTo(last.x, last.y);
    const HDC hdc = m_pDC->GetSafeHdc();
    if (!PolylineMatchesLineTo(hdc))
    {
        for (int i = first + 1; i < end; ++i)
            PlotLineTo(x[i], y[i]);
        return TRUE;
    }

    // The same pixels and final position as one LineTo a sample, in a few GDI calls: the
    // samples are mapped in chunks and each chunk continues from the current position. A point
    // equal to the one before is left out, as a zero-length LineTo sets no pixel.
    POINT points[kPolylineChunk];
    int count = 0;
    for (int i = first + 1; i < end; ++i)
    {
        const POINT p = {m_scaleX(x[i]), m_scaleY(y[i])};
        if (p.x == last.x && p.y == last.y)
            continue;
        points[count++] = p;
        last = p;
        if (count == kPolylineChunk)
        {
            ::PolylineTo(hdc, points, count);
            count = 0;
        }
    }
    if (count > 0)
        ::PolylineTo(hdc, points, count);
    return TRUE;
}

int CGrelkGraph::PlotMoveTo(double x, double y)
{
    m_pDC->MoveTo(m_scaleX(x), m_scaleY(y));
    return 0;
}

int CGrelkGraph::PlotLineTo(double x, double y)
{
    m_pDC->LineTo(m_scaleX(x), m_scaleY(y));
    return 0;
}
