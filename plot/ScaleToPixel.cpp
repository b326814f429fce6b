// Data-to-pixel mapping with a defined result for every double.
#include "plot/ScaleToPixel.h"

#include <algorithm>
#include <cmath>

int ScaleToPixel(double v, double lo, double hi, int origin, int span)
{
    double offset = v - lo;
    double range = hi - lo;
    if (std::isinf(range) && std::isfinite(lo) && std::isfinite(hi))
    {
        // Halving is exact for such magnitudes and keeps the ratio, without overflowing.
        offset = v / 2 - lo / 2;
        range = hi / 2 - lo / 2;
    }

    double scaled = offset / range * span;
    if (range == 0 || std::isnan(scaled))
        scaled = span / 2;

    // Clamp before converting: a double outside the integer's range has no defined conversion.
    // 2^32 keeps every result that the final clamp can tell apart, whatever the origin.
    scaled = std::clamp(scaled, -4294967296.0, 4294967296.0);
    const long long pixel = origin + static_cast<long long>(scaled);
    return static_cast<int>(std::clamp<long long>(pixel, -kPixelLimit, kPixelLimit));
}
