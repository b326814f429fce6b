// The range check behind CAxisScale's plain case.
#include "plot/CAxisScale.h"

#include <cmath>

CAxisScale::CAxisScale(double lo, double hi, int origin, int span)
    : m_lo(lo), m_hi(hi), m_range(hi - lo), m_origin(origin), m_span(span),
      m_plain(std::isfinite(m_range) && m_range != 0)
{
}
