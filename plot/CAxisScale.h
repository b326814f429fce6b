// The mapping of data coordinates on one axis to pixel coordinates, apart from any drawing.
#pragma once

// The largest pixel coordinate the mapping returns, the coordinate range that GDI accepts.
constexpr int kPixelLimit = (1 << 27) - 1;

// scale(v) = origin + trunc((v - lo) / (hi - lo) * span), the double truncated toward zero.
// For x, origin is the plot's left edge and span its width (right - left); for y, origin is the
// bottom edge and span is top - bottom (negative), so that y grows upward and hi lands on top.
// The span is taken in 64 bits: the edges of any int rectangle may lie up to 2^32 - 1 apart.
//
// Every input has a defined result; none of these changes a value that the plain formula gives:
// - a zero-width range (hi == lo), a NaN value or a NaN range maps to the middle,
//   origin + trunc(span / 2);
// - a range too wide for a double (hi - lo overflows) is scaled in halves, exactly;
// - a result beyond +-kPixelLimit (infinite values, points far outside the fitted range) is
//   clamped to it before any conversion to int.
// The range is checked once, at construction; a plain case costs one expression per value.
class CAxisScale
{
public:
    CAxisScale(double lo, double hi, int origin, long long span);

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
        return MapOddCase(v);
    }

private:
    int MapOddCase(double v) const;

    double m_lo, m_hi, m_range;
    double m_span; // exact: any span of int edges fits a double's 53 bits
    int m_origin;
    bool m_plain;  // a finite, non-zero range
    bool m_halved; // finite ends whose difference overflows
};
