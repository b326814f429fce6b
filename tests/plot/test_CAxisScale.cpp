// The data-to-pixel mapping, worked out by hand for a plot area of (4, 4, 284, 96).
#include "plot/CAxisScale.h"

#include "support/Doubles.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// x: origin = left = 4, span = right - left = 280. y: origin = bottom = 96, span = top - bottom = -92.
struct Case
{
    const char* name;
    // lo and hi may be equal or NaN, and v may be NaN. Those rows have no usable proportion and
    // expect the middle, origin + span / 2: 4 + 140 = 144.
    double v, lo, hi;
    int origin;
    long long span; // a plot area's right - left or top - bottom, which may not fit in int
    // The offset (v - lo) / (hi - lo) * span is truncated toward zero before the origin is added,
    // and the sum is then held within -kPixelLimit to kPixelLimit.
    int expected;
};

// For 9.9999 in [0, 10] the offset 279.9972 becomes 279, so the pixel is 283. For -0.01 the offset
// -0.28 becomes 0, giving 4 where rounding down would give 3. With origin INT_MIN + 4 and span
// 4294967287, the middle is -2147483644 + 2147483643 = -1; truncating the sum, -0.5, would give 0
// instead.
const Case kCases[] = {
    {"x min on the left edge", 0, 0, 10, 4, 280, 4},
    {"x max on the right edge", 10, 0, 10, 4, 280, 284},
    {"x truncates 279.9972", 9.9999, 0, 10, 4, 280, 283},
    {"x truncates toward zero, not down", -0.01, 0, 10, 4, 280, 4},
    {"x beyond the range is not clipped", 20, 0, 10, 4, 280, 564},
    {"y min on the bottom edge", -1, -1, 1, 96, -92, 96},
    {"y max on the top edge", 1, -1, 1, 96, -92, 4},
    {"y zero in the middle", 0, -1, 1, 96, -92, 50},
    {"flat range: the middle", 5, 5, 5, 4, 280, 144},
    {"flat range, other value: the middle", 7, 5, 5, 4, 280, 144},
    {"flat y range: the middle", 3, 3, 3, 96, -92, 50},
    {"NaN value: the middle", kNaN, 0, 10, 4, 280, 144},
    {"NaN range: the middle", 1, kNaN, kNaN, 96, -92, 50},
    {"+inf clamps", kInf, 0, 10, 4, 280, kPixelLimit},
    {"-inf clamps", -kInf, 0, 10, 4, 280, -kPixelLimit},
    {"+inf on y clamps upward", kInf, 0, 10, 96, -92, -kPixelLimit},
    {"far outside clamps", 1e12, 0, 10, 4, 280, kPixelLimit},
    {"widest range, top", kMax, -kMax, kMax, 4, 280, 284},
    {"widest range, bottom", -kMax, -kMax, kMax, 4, 280, 4},
    {"widest range, zero", 0, -kMax, kMax, 4, 280, 144},
    {"denormal range", kDenorm, 0, kDenorm, 4, 280, 284},
    {"zero span", 7, 0, 10, 4, 0, 4},
    {"origin near INT_MAX", 10, 0, 10, INT_MAX - 10, 280, kPixelLimit},
    {"origin near INT_MIN", 0, 0, 10, INT_MIN + 10, -280, -kPixelLimit},
    {"span beyond INT_MAX ends on the surface", 2, 0, 2, INT_MIN + 4, 2147483840, 196},
    {"span beyond INT_MAX, the middle truncated", 1, 0, 2, INT_MIN + 4, 4294967287, -1},
    {"span beyond INT_MIN, the middle truncated", 1, 0, 2, INT_MAX - 4, -4294967287, 0},
    {"the widest span, its far end clamped", 2, 0, 2, INT_MAX, -4294967295, -kPixelLimit},
    {"the widest span, NaN: the middle", kNaN, 0, 2, INT_MAX, -4294967295, 0},
    {"the widest span, flat range: the middle", 5, 5, 5, INT_MIN, 4294967295, -1},
};
}

TEST(CAxisScale, Cases)
{
    for (const Case& c : kCases)
    {
        // A fresh scale per row keeps the rows independent, and a failed expectation prints the
        // row's name and lets the remaining rows run.
        EXPECT_EQ(CAxisScale(c.lo, c.hi, c.origin, c.span)(c.v), c.expected) << c.name;
    }
}
