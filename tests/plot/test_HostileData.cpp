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

#include <climits>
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

// Every pixel of the ink is black, and no other pixel is.
void ExpectInk(const MemorySurface& surface, const std::vector<InkRun>& ink)
{
    int inked = 0;
    for (const InkRun& r : ink)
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
            ExpectInk(*surface, c.ink);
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
        ExpectInk(*DrawCase(c), c.ink);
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

namespace
{
const LONG kIntMin = INT_MIN, kIntMax = INT_MAX;

// A frame that a caller may pass, however far out, inverted or empty. The panel is fitted to x
// and y in [0, 2] and plots the outline (0, 0) (2, 0) (2, 2) (0, 2) (0, 0): the closed box
// between x(0), x(2), y(0) and y(2), each clamped to +-kFar, every pixel of its edges set. For a
// plot area that is not inverted that box is the plot area with its right and bottom edges,
// inside the frame; an inverted one maps across, as the panel documents.
struct RectCase
{
    const char* name;
    CRect frame;
    CRect plot;              // GetPlotRect: the inset, held at INT_MIN and INT_MAX
    RECT frameOnSurface;     // the frame's pixels on the surface: border and plot area
    RECT plotOnSurface;      // the plot area's pixels on the surface
    std::vector<InkRun> ink; // the outline's pixels on the surface, every black pixel
    POINT corner;            // the current position after the outline: (x(0), y(0))
    POINT middle;            // and after PlotMoveTo(1, 1)
    bool farOut; // the frame reaches past +-kFar, and so the outline to it: pixels under Wine only
};

const RECT kNone = {0, 0, 0, 0};

// The spans below are right - left and top - bottom of the plot area, worked out in 64 bits.
// clang-format off
const RectCase kRectCases[] = {
    // name
    //  frame                                 plot area
    //  frame on the surface   plot area on the surface
    //  ink
    //  corner        middle        far out
    {"one pixel: the inset inverts, the frame fills its pixel, the outline maps across",
     {10, 20, 11, 21},                        {14, 24, 7, 17},
     {10, 20, 11, 21},         kNone,
     {{7, 17, 1, 0, 8}, {7, 24, 1, 0, 8}, {7, 18, 0, 1, 6}, {14, 18, 0, 1, 6}},
     {14, 17},     {11, 20},     false},
    {"one pixel at the INT_MAX corner: the inset held at INT_MAX, nothing on the surface",
     {kIntMax - 1, kIntMax - 1, kIntMax, kIntMax}, {kIntMax, kIntMax, kIntMax - 4, kIntMax - 4},
     kNone,                    kNone,
     {},
     {kFar, kFar}, {kFar, kFar}, true},
    {"empty at the INT_MIN corner: the inset held at INT_MIN, nothing on the surface",
     {kIntMin, kIntMin, kIntMin, kIntMin},    {kIntMin + 4, kIntMin + 4, kIntMin, kIntMin},
     kNone,                    kNone,
     {},
     {-kFar, -kFar}, {-kFar, -kFar}, true},
    // Spans 2^32 - 9 and -(2^32 - 9): the middle is origin + 2147483643.5, truncated toward zero.
    {"the whole int plane: every pixel is plot area, the middle at (-1, 0)",
     {kIntMin, kIntMin, kIntMax, kIntMax},    {kIntMin + 4, kIntMin + 4, kIntMax - 4, kIntMax - 4},
     {0, 0, 300, 110},         {0, 0, 300, 110},
     {},
     {-kFar, kFar}, {-1, 0},     true},
    // Spans -(2^32 - 1) and 2^32 - 1: the middle is INT_MAX - 2147483647 and INT_MIN + 2147483647.
    {"inverted across the whole plane: nothing filled, the middle at (0, -1)",
     {kIntMax, kIntMax, kIntMin, kIntMin},    {kIntMax, kIntMax, kIntMin, kIntMin},
     kNone,                    kNone,
     {},
     {kFar, -kFar}, {0, -1},     true},
    // Spans 2147483840 and -2147483740, both beyond int: x(2) = INT_MIN + 4 + 2147483840 = 196.
    {"from the INT_MIN corner onto the surface: the right and bottom edges drawn",
     {kIntMin, kIntMin, 200, 100},            {kIntMin + 4, kIntMin + 4, 196, 96},
     {0, 0, 200, 100},         {0, 0, 196, 96},
     {{0, 96, 1, 0, 197}, {196, 0, 0, 1, 96}},
     {-kFar, 96},  {-kFar, -kFar}, true},
    // x span 2^32 - 10, so the middle is INT_MIN + 5 + 2147483643 = 0; y span -62.
    {"across the int range, 70 high: the top and bottom edges drawn across the surface",
     {kIntMin + 1, 20, kIntMax, 90},          {kIntMin + 5, 24, kIntMax - 4, 86},
     {0, 20, 300, 90},         {0, 24, 300, 86},
     {{0, 24, 1, 0, 300}, {0, 86, 1, 0, 300}},
     {-kFar, 86},  {0, 55},      true},
    // y span -(2^32 - 10) from the bottom INT_MAX - 4, so the middle is 0; x span 252.
    {"down the int range, 260 wide: the left and right edges drawn down the surface",
     {20, kIntMin + 1, 280, kIntMax},         {24, kIntMin + 5, 276, kIntMax - 4},
     {20, 0, 280, 110},        {24, 0, 276, 110},
     {{24, 0, 0, 1, 110}, {276, 0, 0, 1, 110}},
     {24, kFar},   {150, 0},     true},
    {"from the surface to the INT_MAX corner: the top and left edges drawn",
     {100, 50, kIntMax, kIntMax},             {104, 54, kIntMax - 4, kIntMax - 4},
     {100, 50, 300, 110},      {104, 54, 300, 110},
     {{104, 54, 1, 0, 196}, {104, 55, 0, 1, 55}},
     {104, kFar},  {kFar, kFar}, true},
    {"inverted, the surface between its edges: nothing filled, the outline maps across",
     {200, 100, 100, 20},                     {204, 104, 96, 16},
     kNone,                    kNone,
     {{96, 16, 1, 0, 109}, {96, 104, 1, 0, 109}, {96, 17, 0, 1, 87}, {204, 17, 0, 1, 87}},
     {204, 16},    {150, 60},    false},
    {"empty, zero wide: nothing filled, the outline maps across",
     {50, 40, 50, 80},                        {54, 44, 46, 76},
     kNone,                    kNone,
     {{46, 44, 1, 0, 9}, {46, 76, 1, 0, 9}, {46, 45, 0, 1, 31}, {54, 45, 0, 1, 31}},
     {54, 76},     {50, 60},     false},
};
// clang-format on

int Area(const RECT& r)
{
    return (r.right - r.left) * (r.bottom - r.top);
}
}

// Under the undefined-behaviour traps, any int arithmetic on these rectangles that overflows
// stops the suite; elsewhere a wrapped inset or span moves the plot area, the outline and the
// middle. Wine-only: the pixels of fills and lines that reach past GDI's 2^27 coordinate limit,
// which Wine clips to the surface; the plot area and the positions are checked everywhere.
TEST(HostileData, RectanglesNearTheIntLimitsFillAndMapOnlyTheirOwnPixels)
{
    const std::vector<double> fit = {0, 2};
    const std::vector<double> outlineX = {0, 2, 2, 0, 0}, outlineY = {0, 0, 2, 2, 0};
    for (const RectCase& c : kRectCases)
    {
        SCOPED_TRACE(c.name);
        const bool checkPixels = !c.farOut || RunningUnderWine();
        MemorySurface surface(300, 110);
        CGrelkGraph graph(&surface.Dc(), c.frame);
        EXPECT_EQ(graph.GetPlotRect(), c.plot);
        if (checkPixels)
        {
            const int plotPixels = Area(c.plotOnSurface);
            const int borderPixels = Area(c.frameOnSurface) - plotPixels;
            EXPECT_EQ(surface.Count(kPlot, c.plotOnSurface), plotPixels);
            EXPECT_EQ(surface.Count(kPlot, kWholeSurface), plotPixels);
            EXPECT_EQ(surface.Count(kFrame, c.frameOnSurface), borderPixels);
            EXPECT_EQ(surface.Count(kFrame, kWholeSurface), borderPixels);
            EXPECT_EQ(surface.Count(kWhite, kWholeSurface), 300 * 110 - plotPixels - borderPixels);
        }

        EXPECT_EQ(graph.AutoScale(fit.data(), fit.data(), 0, 2), TRUE);
        EXPECT_EQ(graph.Plot(outlineX.data(), outlineY.data(), 0, 5), TRUE);
        const POINT corner = CurrentPosition(surface);
        EXPECT_EQ(corner.x, c.corner.x);
        EXPECT_EQ(corner.y, c.corner.y);
        if (checkPixels)
            ExpectInk(surface, c.ink);

        graph.PlotMoveTo(1, 1);
        const POINT middle = CurrentPosition(surface);
        EXPECT_EQ(middle.x, c.middle.x);
        EXPECT_EQ(middle.y, c.middle.y);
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
