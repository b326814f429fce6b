// Range search over a slice of samples.
#include "plot/FindMinMax.h"

#include <cmath>
#include <limits>

// Seeds both ends with the first finite sample, then widens them in one pass over the rest.
BOOL FindMinMax(double* pMin, double* pMax, const double* values, int first, int end)
{
    if (end <= first)
        return TRUE;

    // A NaN seed would stick, since both comparisons below are false against NaN.
    int i = first;
    while (i < end && !std::isfinite(values[i]))
        ++i;
    if (i == end)
    {
        *pMin = *pMax = std::numeric_limits<double>::quiet_NaN();
        return TRUE;
    }

    *pMax = values[i];
    *pMin = *pMax;
    // For NaN, 3, 1, 5 the seed is 3, then 1 lowers the minimum and 5 raises the maximum.
    for (++i; i < end; ++i)
    {
        const double v = values[i];
        if (!std::isfinite(v))
            continue;
        if (*pMin > v)
            *pMin = v;
        if (*pMax < v)
            *pMax = v;
    }
    return TRUE;
}
