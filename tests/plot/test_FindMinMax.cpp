// FindMinMax over ordinary, partial, empty and non-finite slices.
#include "plot/FindMinMax.h"

#include "support/Doubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct Case
{
    const char* name;
    std::vector<double> values;
    // The slice is indices first to end - 1: {2, 4} over {0, 50, 2, 3, -50} reads 2 and 3, while a
    // count of 4 from there would run past the data.
    int first, end;
    double min, max;
};

const Case kCases[] = {
    {"one element", {5.5}, 0, 1, 5.5, 5.5},
    {"ties keep the extremes", {3, -2, 7, 7, -2}, 0, 5, -2, 7},
    {"slice not at zero", {-100, 4, 9, 1, 100}, 1, 4, 1, 9},
    {"end is an index, not a count", {0, 50, 2, 3, -50}, 2, 4, 2, 3},
    {"NaN first is passed over", {kNaN, 2, -1}, 0, 3, -1, 2},
    {"NaN inside is passed over", {2, kNaN, -1}, 0, 3, -1, 2},
    {"infinities are passed over", {-kInf, 1, kInf, 3}, 0, 4, 1, 3},
    {"largest doubles", {kMax, -kMax}, 0, 2, -kMax, kMax},
    {"denormals", {kDenorm, 0, -kDenorm}, 0, 3, -kDenorm, kDenorm},
};
}

TEST(FindMinMax, Cases)
{
    for (const Case& c : kCases)
    {
        // NaN equals nothing, itself included, so an output the call leaves unwritten fails the
        // comparisons below.
        double lo = kNaN, hi = kNaN;
        EXPECT_EQ(FindMinMax(&lo, &hi, c.values.data(), c.first, c.end), TRUE) << c.name;
        EXPECT_EQ(lo, c.min) << c.name;
        EXPECT_EQ(hi, c.max) << c.name;
    }
}

TEST(FindMinMax, EmptySliceReadsNothingAndKeepsTheOutputs)
{
    const double values[] = {1, 2, 3};
    // With first at 3 these give an end equal to first, one below it and a negative one; all three
    // count as empty.
    for (int end : {3, 1, -5})
    {
        double lo = -7, hi = 7;
        // first = 3 is just past the data: an empty slice there must not read it.
        EXPECT_EQ(FindMinMax(&lo, &hi, values, 3, end), TRUE);
        EXPECT_EQ(lo, -7);
        EXPECT_EQ(hi, 7);
    }
}

TEST(FindMinMax, NoFiniteSampleGivesNaN)
{
    const double values[] = {kNaN, kInf, -kInf};
    // Starting from 0 means the NaN checks pass only if the call wrote both outputs.
    double lo = 0, hi = 0;
    FindMinMax(&lo, &hi, values, 0, 3);
    EXPECT_TRUE(std::isnan(lo));
    EXPECT_TRUE(std::isnan(hi));
}
