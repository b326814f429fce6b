// The range check at construction, and the cases outside the plain formula.
#include "plot/CAxisScale.h"

#include <algorithm>
#include <cmath>

CAxisScale::CAxisScale(double lo, double hi, int origin, long long span)
    : m_lo(lo), m_hi(hi), m_range(hi - lo), m_span(static_cast<double>(span)), m_origin(origin),
      m_plain(std::isfinite(m_range) && m_range != 0),
      m_halved(std::isinf(m_range) && std::isfinite(lo) && std::isfinite(hi))
{
}

int CAxisScale::MapOddCase(double v) const
{
    // Halving is exact for such magnitudes and keeps the ratio, without overflowing.
    const double offset = m_halved ? v / 2 - m_lo / 2 : v - m_lo;
    const double range = m_halved ? m_hi / 2 - m_lo / 2 : m_range;

    double scaled = offset / range * m_span;
    if (range == 0 || std::isnan(scaled))
        scaled = m_span / 2; // the conversion below truncates it

    // Clamp before converting: a double outside the integer's range has no defined conversion.
    // 2^32 keeps every result that the final clamp can tell apart, whatever the origin.
    scaled = std::clamp(scaled, -4294967296.0, 4294967296.0);
    const long long pixel = m_origin + static_cast<long long>(scaled);
    return static_cast<int>(std::clamp<long long>(pixel, -kPixelLimit, kPixelLimit));
}
