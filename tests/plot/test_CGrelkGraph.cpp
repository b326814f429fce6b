// The plot panel on a real GDI memory surface: colours, inset, mapping, slices, lifetime.
#include "plot/CGrelkGraph.h"

#include "harness/Colours.h"
#include "harness/MemorySurface.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A panel on (0, 0, 288, 100): plot area (4, 4, 284, 96), 280 wide and 92 high. Fitted to
// x in [0, 280] and y in [0, 92], a data point (x, y) lands on pixel (4 + x, 96 - y).
class PixelScaledGraph : public ::testing::Test
{
protected:
    MemorySurface surface{300, 110};
    CGrelkGraph graph{&surface.Dc(), CRect(0, 0, 288, 100)};

    void FitToPixels()
    {
        const double x[] = {0, 280}, y[] = {0, 92};
        graph.AutoScale(x, y, 0, 2);
    }
};
}

TEST(CGrelkGraph, PanelFillsBorderAndPlotAreaExactly)
{
    MemorySurface surface(300, 110);
    CGrelkGraph graph(&surface.Dc(), CRect(0, 0, 288, 100));

    EXPECT_EQ(graph.GetPlotRect(), CRect(4, 4, 284, 96));
    // clang-format off
    struct { int x, y; COLORREF color; } const expected[] = {
        // the frame's corners, the border's inner corner and edges
        {  0,   0, kFrame}, {287,   0, kFrame}, {  0, 99, kFrame}, {287, 99, kFrame},
        {  3,   3, kFrame}, {284,  50, kFrame}, {150, 96, kFrame},
        // the plot area's corners
        {  4,   4, kPlot},  {283,   4, kPlot},  {  4, 95, kPlot},  {283, 95, kPlot},
        // just outside the frame
        {288,  50, kWhite}, {150, 100, kWhite}, {288, 100, kWhite},
    };
    // clang-format on
    for (const auto& e : expected)
        EXPECT_EQ(surface.Pixel(e.x, e.y), e.color) << e.x << "," << e.y;
    EXPECT_EQ(surface.Count(kPlot, {4, 4, 284, 96}), 280 * 92);
    EXPECT_EQ(surface.Count(kFrame, {0, 0, 288, 100}), 288 * 100 - 280 * 92);
}

TEST(CGrelkGraph, PanelHonoursAnOffsetRectangle)
{
    MemorySurface surface(300, 110);
    CGrelkGraph graph(&surface.Dc(), CRect(10, 20, 30, 50));
    EXPECT_EQ(graph.GetPlotRect(), CRect(14, 24, 26, 46));
    EXPECT_EQ(surface.Pixel(9, 20), kWhite);
    EXPECT_EQ(surface.Pixel(10, 20), kFrame);
    EXPECT_EQ(surface.Pixel(14, 24), kPlot);
    EXPECT_EQ(surface.Pixel(29, 49), kFrame);
    EXPECT_EQ(surface.Pixel(30, 49), kWhite);
}

TEST(CGrelkGraph, MapsRangeEndsAndMiddleToPixels)
{
    MemorySurface surface(300, 110);
    CGrelkGraph graph(&surface.Dc(), CRect(0, 0, 288, 100));
    const double x[] = {0, 10}, y[] = {-1, 1};
    EXPECT_EQ(graph.AutoScale(x, y, 0, 2), TRUE);

    // clang-format off
    struct { double x, y; LONG px, py; } const cases[] = {
        // data          pixel
        {0,      -1,     4,   96},
        {10,      1,   284,    4},
        {9.9999,  0,   283,   50},
        {5,       0.5, 144,   27},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ(graph.PlotMoveTo(c.x, c.y), 0);
        const POINT p = CurrentPosition(surface);
        EXPECT_EQ(p.x, c.px) << c.x;
        EXPECT_EQ(p.y, c.py) << c.y;
    }
}

TEST(CGrelkGraph, LineToLeavesItsEndPixelAndMovesThePosition)
{
    MemorySurface surface(300, 110);
    CGrelkGraph graph(&surface.Dc(), CRect(0, 0, 288, 100));
    const double x[] = {0, 10}, y[] = {-1, 1};
    graph.AutoScale(x, y, 0, 2);

    graph.PlotMoveTo(0, 0);               // (4, 50)
    EXPECT_EQ(graph.PlotLineTo(5, 0), 0); // to (144, 50)
    EXPECT_EQ(surface.Pixel(4, 50), kBlack);
    EXPECT_EQ(surface.Pixel(143, 50), kBlack);
    EXPECT_EQ(surface.Pixel(144, 50), kPlot);
    EXPECT_EQ(CurrentPosition(surface).x, 144);
}

TEST_F(PixelScaledGraph, PlotDrawsOnlyTheSliceFromFirstToEndMinusOne)
{
    FitToPixels();
    // Samples 4 and 10 lie outside the slice 5..9; each segment is axis-parallel.
    std::vector<double> x = {0, 0, 0, 0, 0, 10, 50, 50, 100, 100, 200, 280};
    std::vector<double> y = {0, 0, 0, 0, 0, 10, 10, 40, 40, 80, 80, 92};
    EXPECT_EQ(graph.Plot(x.data(), y.data(), 5, 10), TRUE);

    // clang-format off
    struct { int x, y; COLORREF color; } const expected[] = {
        { 14, 86, kBlack}, { 53, 86, kBlack}, // 5 -> 6: (14, 86) to (54, 86)
        { 54, 86, kBlack}, { 54, 57, kBlack}, // 6 -> 7: (54, 86) up to (54, 56)
        { 54, 56, kBlack}, {103, 56, kBlack}, // 7 -> 8: to (104, 56)
        {104, 56, kBlack}, {104, 17, kBlack}, // 8 -> 9: up to (104, 16)
        {104, 16, kPlot},                     // the last end pixel stays undrawn
        { 13, 86, kPlot},  {  9, 91, kPlot},  // nothing from sample 4 at (4, 96)
        {150, 16, kPlot},                     // nothing toward sample 10 at (204, 16)
    };
    // clang-format on
    for (const auto& e : expected)
        EXPECT_EQ(surface.Pixel(e.x, e.y), e.color) << e.x << "," << e.y;
    EXPECT_EQ(surface.Count(kBlack, {0, 0, 300, 110}), 40 + 30 + 50 + 40);
    const POINT end = CurrentPosition(surface);
    EXPECT_EQ(end.x, 104);
    EXPECT_EQ(end.y, 16);
}

TEST_F(PixelScaledGraph, LaterSeriesUseTheFirstScaleAndAreNotClipped)
{
    FitToPixels();
    const double x[] = {140, 140}, y[] = {46, 150}; // (144, 50) up to (144, -54)
    graph.Plot(x, y, 0, 2);
    EXPECT_EQ(surface.Pixel(144, 50), kBlack);
    EXPECT_EQ(surface.Pixel(144, 4), kBlack);
    EXPECT_EQ(surface.Pixel(144, 0), kBlack); // over the border: the panel does not clip
}

TEST_F(PixelScaledGraph, EmptySliceDrawsNothingAndKeepsScaleAndPosition)
{
    FitToPixels();
    MoveToEx(surface.Hdc(), 7, 9, nullptr);
    const double x[] = {1000, -1000}, y[] = {1000, -1000};
    for (int end : {0, -3})
    {
        EXPECT_EQ(graph.AutoScale(x, y, 0, end), TRUE);
        EXPECT_EQ(graph.Plot(x, y, 0, end), TRUE);
    }
    EXPECT_EQ(surface.Count(kBlack, {0, 0, 300, 110}), 0);
    EXPECT_EQ(CurrentPosition(surface).x, 7);
    graph.PlotMoveTo(280, 92); // the scale fitted before still holds
    EXPECT_EQ(CurrentPosition(surface).x, 284);
    EXPECT_EQ(CurrentPosition(surface).y, 4);
}

TEST(CGrelkGraph, PlotBeforeAutoScaleDrawsAtTheMiddle)
{
    MemorySurface surface(300, 110);
    CGrelkGraph graph(&surface.Dc(), CRect(0, 0, 288, 100));
    const double x[] = {-5, 3, 8}, y[] = {2, 9, -4};
    EXPECT_EQ(graph.Plot(x, y, 0, 3), TRUE);
    const POINT p = CurrentPosition(surface);
    EXPECT_EQ(p.x, 144);
    EXPECT_EQ(p.y, 50);
}

TEST(CGrelkGraph, DestroyingThePanelLeavesTheDrawingInPlace)
{
    MemorySurface surface(300, 110);
    {
        CGrelkGraph graph(&surface.Dc(), CRect(0, 0, 288, 100));
        const double x[] = {0, 10}, y[] = {0, 0};
        graph.AutoScale(x, y, 0, 2);
        graph.Plot(x, y, 0, 2);
    }
    EXPECT_EQ(surface.Pixel(0, 0), kFrame);
    EXPECT_EQ(surface.Pixel(100, 20), kPlot);
    EXPECT_EQ(surface.Pixel(100, 50), kBlack);
}
