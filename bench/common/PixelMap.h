// The panel's mapping from data to pixels, written once for the floors and the Cairo peer.
#pragma once

#include <algorithm>

// A series' range, as the panel's AutoScale finds it.
struct DataRange
{
    double xMin, xMax, yMin, yMax;
};

inline DataRange RangeOf(const double* x, const double* y, int count)
{
    DataRange range = {x[0], x[0], y[0], y[0]};
    for (int i = 1; i < count; ++i)
    {
        range.xMin = std::min(range.xMin, x[i]);
        range.xMax = std::max(range.xMax, x[i]);
        range.yMin = std::min(range.yMin, y[i]);
        range.yMax = std::max(range.yMax, y[i]);
    }
    return range;
}

// origin + trunc(fraction * span), y growing upward from the plot area's bottom edge: the
// panel's formula for the plain ranges the demo and the walks have.
class PixelMap
{
public:
    PixelMap(int left, int top, int right, int bottom, const DataRange& range)
        : m_left(left), m_bottom(bottom), m_xMin(range.xMin), m_yMin(range.yMin),
          m_xRange(range.xMax - range.xMin), m_yRange(range.yMax - range.yMin),
          m_xSpan(right - left), m_ySpan(top - bottom)
    {
    }

    int X(double v) const { return m_left + static_cast<int>((v - m_xMin) / m_xRange * m_xSpan); }
    int Y(double v) const { return m_bottom + static_cast<int>((v - m_yMin) / m_yRange * m_ySpan); }

private:
    int m_left, m_bottom;
    double m_xMin, m_yMin, m_xRange, m_yRange;
    int m_xSpan, m_ySpan;
};
