// ScaleToPixel for many values over one range, with the range checked once.
#pragma once

#include "plot/ScaleToPixel.h"

// scale(v) == ScaleToPixel(v, lo, hi, origin, span) for every v. The plain case (a finite,
// non-zero range and a result well inside the pixel limit) is computed here by the same
// expression; every other case is ScaleToPixel's own.
class CAxisScale
{
public:
    CAxisScale(double lo, double hi, int origin, int span);

    int operator()(double v) const
    {
        if (m_plain)
        {
            const double scaled = (v - m_lo) / m_range * m_span;
            if (scaled > -kPixelLimit && scaled < kPixelLimit) // false for NaN
            {
                const long long pixel = m_origin + static_cast<long long>(scaled);
                if (pixel >= -kPixelLimit && pixel <= kPixelLimit)
                    return static_cast<int>(pixel);
            }
        }
        return ScaleToPixel(v, m_lo, m_hi, m_origin, m_span);
    }

private:
    double m_lo, m_hi, m_range;
    int m_origin, m_span;
    bool m_plain;
};
