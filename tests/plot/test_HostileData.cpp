// The plot panel fed data the program never produces, drawn on a real GDI memory surface: every
// case has a defined picture, and none may crash, hang or convert a double out of range.
#include "plot/CGrelkGraph.h"

#include "harness/Colours.h"
#include "harness/MemorySurface.h"
#include "harness/UnderWine.h"
#include "plot/CAxisScale.h"
#include "support/Doubles.h"
#include "support/GuardedArray.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
const LONG kFar = kPixelLimit; // where points beyond the fitted range are clamped

const RECT kWholeSurface = {0, 0, 300, 110};

struct Slice
{
    std::vector<double> x, y;
    int first, end;
};

// n black pixels from (x, y) on, each one step of (dx, dy) from the one before.
struct InkRun
{
    int x, y, dx, dy, n;
};

struct Case
{
    const char* name;
    Slice fit;               // given to AutoScale
    Slice plot;              // given to Plot
    std::vector<InkRun> ink; // every black pixel on the surface, no pixel in two runs
    POINT end;               // the current position after Plot
};

// The panel (0, 0, 264, 72) on a 300 x 110 surface has the plot area (4, 4, 260, 68), 256 x 64
// pixels. Fitted to x in [0, 256] and y in [0, 64], the ratios are exact binary fractions, so a
// data point (x, y) lands exactly on (4 + x, 68 - y); the middle of the plot area is (132, 36).
const CRect kPanel(0, 0, 264, 72);
const Slice kPixelFit = {{0, 256}, {0, 64}, 0, 2};

// Before each Plot the current position is (7, 9), so a Plot that draws nothing leaves it there.
// clang-format off
const Case kCases[] = {
    // name
    //  fit: x, y, first, end                          plot: x, y, first, end
    //  ink                                            end position
    {"NaN x: passed over by the fit, drawn in the middle column",
     {{kNaN, 0, 256}, {0, 0, 64}, 0, 3},               {{kNaN, 256}, {16, 16}, 0, 2},
     {{132, 52, 1, 0, 128}},                           {260, 52}},
    {"NaN y: passed over by the fit, drawn in the middle row",
     {{0, 0, 256}, {0, kNaN, 64}, 0, 3},               {{64, 64}, {kNaN, 0}, 0, 2},
     {{68, 36, 0, 1, 32}},                             {68, 68}},
    {"+inf x: passed over by the fit, clamped far right",
     {{0, kInf, 256}, {0, 0, 64}, 0, 3},               {{128, kInf}, {32, 32}, 0, 2},
     {{132, 36, 1, 0, 168}},                           {kFar, 36}},
    {"-inf x: passed over by the fit, clamped far left",
     {{-kInf, 0, 256}, {0, 0, 64}, 0, 3},              {{128, -kInf}, {32, 32}, 0, 2},
     {{0, 36, 1, 0, 133}},                             {-kFar, 36}},
    {"+inf y: passed over by the fit, clamped far up",
     {{0, 0, 256}, {0, kInf, 64}, 0, 3},               {{128, 128}, {32, kInf}, 0, 2},
     {{132, 0, 0, 1, 37}},                             {132, -kFar}},
    {"-inf y: passed over by the fit, clamped far down",
     {{0, 0, 256}, {-kInf, 0, 64}, 0, 3},              {{128, 128}, {32, -kInf}, 0, 2},
     {{132, 36, 0, 1, 74}},                            {132, kFar}},
    {"fitted to +-DBL_MAX: the range is scaled in halves, not overflowed",
     {{-kMax, kMax}, {-kMax, kMax}, 0, 2},             {{-kMax, kMax, kMax}, {0, 0, kMax}, 0, 3},
     {{4, 36, 1, 0, 256}, {260, 5, 0, 1, 32}},         {260, 4}},
    {"DBL_MAX beyond a small fit: clamped to the far corner, the line at 45 degrees",
     kPixelFit,                                        {{128, -kMax}, {32, kMax}, 0, 2},
     {{132, 36, -1, -1, 37}},                          {-kFar, -kFar}},
    {"denormal ranges still span the plot area",
     {{0, 4 * kDenorm}, {-kDenorm, kDenorm}, 0, 2},    {{kDenorm, 4 * kDenorm}, {0, 0}, 0, 2},
     {{68, 36, 1, 0, 192}},                            {260, 36}},
    {"flat x range: every point in the middle column",
     {{5, 5, 5}, {0, 32, 64}, 0, 3},                   {{5, 5, 5}, {0, 32, 64}, 0, 3},
     {{132, 5, 0, 1, 64}},                             {132, 4}},
    {"flat y range: every point in the middle row",
     {{0, 128, 256}, {7, 7, 7}, 0, 3},                 {{0, 128, 256}, {7, 7, 7}, 0, 3},
     {{4, 36, 1, 0, 256}},                             {260, 36}},
    {"no finite sample to fit: every point in the middle, nothing drawn",
     {{kNaN, kInf}, {-kInf, kNaN}, 0, 2},              {{0, 1e300, -5}, {5, -5, kInf}, 0, 3},
     {},                                               {132, 36}},
    {"empty slice at the end of the data: nothing read, nothing drawn",
     kPixelFit,                                        {{10, 20}, {10, 20}, 2, 2},
     {},                                               {7, 9}},
    {"end before first: nothing read, nothing drawn",
     kPixelFit,                                        {{10, 20}, {10, 20}, 2, 1},
     {},                                               {7, 9}},
    {"one-sample plot: moves to the sample, draws nothing",
     kPixelFit,                                        {{0, 64, 200}, {0, 32, 50}, 1, 2},
     {},                                               {68, 36}},
    {"one-sample fit: both ranges flat, every point in the middle",
     {{7, 100}, {7, 100}, 1, 2},                       {{0, 256}, {0, 64}, 0, 2},
     {},                                               {132, 36}},
    // (132, 35) to (4 + 44739382, -kFar): 44739254 right for 134217762 up, a slope of exactly
    // 1/3, so row y holds x = 132 + round((35 - y) / 3), with no ties.
    {"far beyond the fit: the near-vertical line to the clamped end",
     kPixelFit,                                        {{128, 44739382}, {33, 1e12}, 0, 2},
     {{132, 34, 0, 1, 2}, {133, 31, 0, 1, 3}, {134, 28, 0, 1, 3}, {135, 25, 0, 1, 3},
      {136, 22, 0, 1, 3}, {137, 19, 0, 1, 3}, {138, 16, 0, 1, 3}, {139, 13, 0, 1, 3},
      {140, 10, 0, 1, 3}, {141,  7, 0, 1, 3}, {142,  4, 0, 1, 3}, {143,  1, 0, 1, 3},
      {144,  0, 0, 1, 1}},                             {4 + 44739382, -kFar}},
    {"both ends clamped: the line crosses the surface on its diagonal",
     kPixelFit,                                        {{-kInf, kInf}, {kInf, -kInf}, 0, 2},
     {{0, 0, 1, 1, 110}},                              {kFar, kFar}},
};
// clang-format on

// A case whose line ends at a clamped coordinate, +-(2^27 - 1): only Wine is known to rasterise
// lines that reach GDI's coordinate limit exactly, so their pixels are checked under Wine alone.
bool ReachesTheLimit(const Case& c)
{
    return std::abs(c.end.x) == kFar || std::abs(c.end.y) == kFar;
}

// The case drawn on a fresh surface; the results of AutoScale and Plot and the final position
// are checked here, the pixels by the caller.
std::unique_ptr<MemorySurface> DrawCase(const Case& c)
{
    auto surface = std::make_unique<MemorySurface>(300, 110);
    CGrelkGraph graph(&surface->Dc(), kPanel);
    // Each series ends where an inaccessible page begins: a read past end faults.
    const GuardedArray fitX(c.fit.x), fitY(c.fit.y), plotX(c.plot.x), plotY(c.plot.y);
    EXPECT_EQ(graph.AutoScale(fitX.Data(), fitY.Data(), c.fit.first, c.fit.end), TRUE);
    MoveToEx(surface->Hdc(), 7, 9, nullptr);
    EXPECT_EQ(graph.Plot(plotX.Data(), plotY.Data(), c.plot.first, c.plot.end), TRUE);
    const POINT end = CurrentPosition(*surface);
    EXPECT_EQ(end.x, c.end.x);
    EXPECT_EQ(end.y, c.end.y);
    return surface;
}

// Every pixel of the case's ink is black, and no other pixel is.
void ExpectInk(const MemorySurface& surface, const Case& c)
{
    int inked = 0;
    for (const InkRun& r : c.ink)
    {
        for (int k = 0; k < r.n; ++k)
        {
            const int x = r.x + k * r.dx, y = r.y + k * r.dy;
            EXPECT_EQ(surface.Pixel(x, y), kBlack) << x << "," << y;
        }
        inked += r.n;
    }
    EXPECT_EQ(surface.Count(kBlack, kWholeSurface), inked);
}
}

TEST(HostileData, EachCaseDrawsItsDefinedPixelsAndEndsWhereDefined)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const auto surface = DrawCase(c);
        if (!ReachesTheLimit(c))
            ExpectInk(*surface, c);
    }
}

// Wine-only: the pixels of lines that reach GDI's coordinate limit (their end positions are
// checked everywhere, above).
TEST(HostileData, LinesToTheCoordinateLimitDrawTheirPixelsAsWineRasterisesThem)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "lines near GDI's 2^27 coordinate limit are drawn exactly only by Wine";
    int cases = 0;
    for (const Case& c : kCases)
    {
        if (!ReachesTheLimit(c))
            continue;
        SCOPED_TRACE(c.name);
        ExpectInk(*DrawCase(c), c);
        ++cases;
    }
    EXPECT_GT(cases, 0) << "no case reaches the limit";
}

// Under 8 pixels the 4-pixel inset crosses over. GDI would fill such an inverted rectangle
// mirrored, one pixel off, and past the frame's edges when the frame is under 4 pixels; the panel
// fills nothing for it, as for any rectangle with no pixel left <= x < right, top <= y < bottom.
TEST(HostileData, SmallAndInvertedFramesFillOnlyTheirOwnPixels)
{
    // clang-format off
    struct { const char* name; CRect frame; CRect plot; int framePixels, plotPixels; } const cases[] = {
        // name                                        frame               plot area          frame px  plot px
        {"6 wide",                                     {10, 20, 16, 50}, {14, 24, 12, 46},   6 * 30,  0},
        {"2 wide: the inset reaches past both edges",  {10, 20, 12, 50}, {14, 24,  8, 46},   2 * 30,  0},
        {"5 high",                                     {10, 20, 40, 25}, {14, 24, 36, 21},   30 * 5,  0},
        {"3 x 3",                                      {10, 20, 13, 23}, {14, 24,  9, 19},   9,       0},
        {"8 x 8: an empty plot area",                  {10, 20, 18, 28}, {14, 24, 14, 24},   64,      0},
        {"9 x 9: one plot pixel",                      {10, 20, 19, 29}, {14, 24, 15, 25},   80,      1},
        {"empty frame",                                {10, 20, 10, 20}, {14, 24,  6, 16},   0,       0},
        {"inverted frame",                             {30, 50, 10, 20}, {34, 54,  6, 16},   0,       0},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemorySurface surface(300, 110);
        CGrelkGraph graph(&surface.Dc(), c.frame);
        EXPECT_EQ(graph.GetPlotRect(), c.plot);
        EXPECT_EQ(surface.Count(kFrame, c.frame), c.framePixels);
        EXPECT_EQ(surface.Count(kPlot, kWholeSurface), c.plotPixels);
        EXPECT_EQ(surface.Count(kWhite, kWholeSurface), 300 * 110 - c.framePixels - c.plotPixels);
    }
}

// x runs 0 .. 10^7 - 1 and y = i % 65 over 0 .. 64, so the fit is the pixel fit stretched in x:
// the first sample is (4, 68) and the last, y = 9999999 % 65 = 9, is (260, 59).
TEST(HostileData, TenMillionSamplesEndOnTheLastOne)
{
    const int n = 10000000;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i)
    {
        x[i] = i;
        y[i] = i % 65;
    }
    MemorySurface surface(300, 110);
    CGrelkGraph graph(&surface.Dc(), kPanel);
    EXPECT_EQ(graph.AutoScale(x.data(), y.data(), 0, n), TRUE);
    EXPECT_EQ(graph.Plot(x.data(), y.data(), 0, n), TRUE);

    const POINT end = CurrentPosition(surface);
    EXPECT_EQ(end.x, 260);
    EXPECT_EQ(end.y, 59);
    EXPECT_EQ(surface.Pixel(4, 68), kBlack);
    // Every point lies in x 4..260, y 4..68: no ink anywhere else.
    const int inside = surface.Count(kBlack, {4, 4, 261, 69});
    EXPECT_GT(inside, 0);
    EXPECT_EQ(surface.Count(kBlack, kWholeSurface), inside);
}
