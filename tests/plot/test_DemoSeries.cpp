// The demonstration series: their ranges, ends and the walks' exact points.
#include "plot/DemoSeries.h"

#include "harness/CrtStream.h"
#include "platform/CCrtRandom.h"
#include "plot/FindMinMax.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Holds one curve's samples. Both vectors get their full length at once because the Make functions
// write through raw pointers and cannot grow them.
struct Series
{
    // The parentheses matter: braces would make a vector holding the single number kDemoSamples.
    std::vector<double> x = std::vector<double>(kDemoSamples);
    std::vector<double> y = std::vector<double>(kDemoSamples);

    double Min(const std::vector<double>& v) const
    {
        double lo, hi;
        // FindMinMax leaves its outputs alone for an empty slice, so lo and hi are set only
        // because kDemoSamples is above zero.
        FindMinMax(&lo, &hi, v.data(), 0, kDemoSamples);
        return lo;
    }
    double Max(const std::vector<double>& v) const
    {
        double lo, hi;
        FindMinMax(&lo, &hi, v.data(), 0, kDemoSamples);
        return hi;
    }
};

struct Point
{
    double x, y;
};

// Compares only the leading samples, and exactly, since walk coordinates are sums of whole steps.
// The list must not be longer than the walk.
void ExpectStartsWith(const Series& walk, std::initializer_list<Point> points)
{
    int i = 0;
    for (const Point& p : points)
    {
        EXPECT_EQ(walk.x[i], p.x) << "sample " << i;
        EXPECT_EQ(walk.y[i], p.y) << "sample " << i;
        ++i;
    }
}
}

TEST(DemoSeries, SineRunsFromZeroToTheLastSampleNotToB)
{
    Series sine, cosine;
    MakeSineSeries(sine.x.data(), sine.y.data(), cosine.x.data(), cosine.y.data());
    EXPECT_EQ(sine.x[0], 0.0);
    // The step is b / 1000, so sample 999 stops one step short of b: 18.8495556 * 0.999 =
    // 18.8307060444.
    EXPECT_NEAR(sine.x[999], 18.8307060444, 1e-10);
    EXPECT_NEAR(sine.Min(sine.y), -1.0, 1e-13);
    EXPECT_NEAR(sine.Max(sine.y), 1.0, 1e-13);
    EXPECT_GT(sine.Max(sine.y), 0.9999999999999);
}

TEST(DemoSeries, CosineIsFlattenedAndInsideTheSineRange)
{
    Series sine, cosine;
    MakeSineSeries(sine.x.data(), sine.y.data(), cosine.x.data(), cosine.y.data());
    EXPECT_NEAR(cosine.x[0], 3.1415926, 1e-7); // b / 6
    // x advances at half the sine's step: 3.1415926 + 999 * 18.8495556 / 2000.
    EXPECT_NEAR(cosine.x[999], 12.5569456222, 1e-9);
    EXPECT_NEAR(cosine.Min(cosine.y), -0.8, 1e-12);
    EXPECT_LE(cosine.Max(cosine.y), 0.8);
}

TEST(DemoSeries, SpiralStartsAtOneZeroAndShrinksToAboutE)
{
    Series spiral;
    MakeSpiralSeries(spiral.x.data(), spiral.y.data());
    EXPECT_EQ(spiral.x[0], 1.0);
    EXPECT_EQ(spiral.y[0], 0.0);
    EXPECT_NEAR(spiral.Min(spiral.x), -0.95123, 1e-5);
    EXPECT_EQ(spiral.Max(spiral.x), 1.0);
    EXPECT_NEAR(spiral.Min(spiral.y), -0.92774, 1e-5);
    EXPECT_NEAR(spiral.Max(spiral.y), 0.97531, 1e-5);
    // The last point's distance from the origin is about 0.368, close to 1 / e.
    EXPECT_NEAR(spiral.x[999], 0.36752, 1e-5);
    EXPECT_NEAR(spiral.y[999], -0.02312, 1e-5);
}

TEST(DemoSeries, FirstWalkAfterStartIsFixed)
{
    // The stream is shared by the whole process, so without reseeding the walk would depend on
    // what ran before.
    CrtSrand(1);
    Series walk;
    MakeWalkSeries(walk.x.data(), walk.y.data());
    // Sample 0 is the position after the first step: 41 % 3 - 1 = 1 and 18467 % 3 - 1 = 1.
    ExpectStartsWith(walk, {{1, 1}, {1, 1}, {2, 1}, {1, 0}, {1, 1}});
    EXPECT_EQ(walk.Min(walk.x), -16);
    EXPECT_EQ(walk.Max(walk.x), 27);
    EXPECT_EQ(walk.Min(walk.y), -6);
    EXPECT_EQ(walk.Max(walk.y), 34);
    EXPECT_EQ(walk.x[999], -4);
    EXPECT_EQ(walk.y[999], 19);
}

TEST(DemoSeries, SecondWalkStartsAtOriginAndContinuesTheStream)
{
    CrtSrand(1);
    Series first, second;
    MakeWalkSeries(first.x.data(), first.y.data());
    // There is no reseeding here, yet the position restarts at zero instead of going on from the
    // first walk's end.
    MakeWalkSeries(second.x.data(), second.y.data());
    ExpectStartsWith(second, {{-1, -1}, {-2, -1}, {-1, -2}, {-2, -3}, {-2, -4}});
}

// Each step takes two values of the stream, the x step's first: -1, 0 or +1 as value % 3 - 1.
// From seed 1, a walk that took y's value first would differ from its third step on.
TEST(DemoSeries, AWalkTakesExactly2000ValuesXBeforeY)
{
    CrtSrand(1);
    Series walk;
    MakeWalkSeries(walk.x.data(), walk.y.data());
    EXPECT_EQ(CrtRand(), CrtValueAfter(2000));

    double x = 0, y = 0;
    for (int step = 0; step < kDemoSamples; ++step)
    {
        x += CrtValueAfter(2 * step) % 3 - 1;
        y += CrtValueAfter(2 * step + 1) % 3 - 1;
        // Positions accumulate, so one wrong step would spoil the samples after it; ASSERT stops
        // at the first.
        ASSERT_EQ(walk.x[step], x) << "step " << step;
        ASSERT_EQ(walk.y[step], y) << "step " << step;
    }
}
