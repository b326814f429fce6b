// Plot against the drawing it stands for, PlotMoveTo then one PlotLineTo a sample: the same
// pixels and the same final position, on a memory surface and on a real window.
#include "plot/CGrelkGraph.h"

#include "harness/Colours.h"
#include "harness/DialogLayout.h"
#include "harness/LongWalk.h"
#include "harness/MemorySurface.h"
#include "harness/UnderWine.h"
#include "platform/CClientDC.h"
#include "plot/CAxisScale.h"
#include "support/Doubles.h"
#include "support/FrameWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct Series
{
    std::vector<double> x, y;
    int Size() const { return static_cast<int>(x.size()); }
};

Series Walk(int samples)
{
    Series s;
    MakeLongWalk(samples, s.x, s.y);
    return s;
}

Series Spiral(int samples)
{
    Series s;
    for (int i = 0; i < samples; ++i)
    {
        const double t = i * 62.83185307179586 / samples;
        s.x.push_back(std::cos(t) * std::exp(-i / 1000.0));
        s.y.push_back(std::sin(t) * std::exp(-i / 1000.0));
    }
    return s;
}

Series Sine(double from, double to, double amplitude)
{
    Series s;
    for (int i = 0; i < 1000; ++i)
    {
        s.x.push_back(from + i * (to - from) / 1000);
        s.y.push_back(std::sin(s.x.back()) * amplitude);
    }
    return s;
}

// Repeats, back-and-forth runs and axis-parallel stretches, where points collapse on a pixel.
Series Stutter()
{
    return {{0, 0, 0, 5, 5, 5, 5, 10, 10, 2, 2, 10, 10, 10, 3, 3, 9, 9, 0, 0},
            {0, 0, 0, 0, 0, 4, 4, 4, 8, 8, 8, 8, 0, 0, 0, 0, 6, 6, 6, 0}};
}

// Points far beyond the fitted range and non-finite ones, mapped to clamped or middle pixels.
Series Wild()
{
    return {{0, 1, 2, 3, 1e300, 4, 5, -kInf, 6, kNaN, 7, 8, 9, 10, -1e12, 10},
            {0, 1, 0, 1, 0.5, 1e300, 0, 0.5, kNaN, 0.5, -kInf, 1, -3e9, 0, 1, 1}};
}

enum class Way
{
    Plot,
    PointByPoint
};

// A panel on `frame`, fitted to `fit`, with samples first..end-1 of `s` drawn one way or the
// other; returns the surface's final current position.
POINT Draw(CDC& dc, const CRect& frame, const Series& fit, const Series& s, int first, int end,
           Way way)
{
    CGrelkGraph graph(&dc, frame);
    graph.AutoScale(fit.x.data(), fit.y.data(), 0, fit.Size());
    if (way == Way::Plot)
    {
        graph.Plot(s.x.data(), s.y.data(), first, end);
    }
    else
    {
        graph.PlotMoveTo(s.x[first], s.y[first]);
        for (int i = first + 1; i < end; ++i)
            graph.PlotLineTo(s.x[i], s.y[i]);
    }
    POINT p;
    GetCurrentPositionEx(dc.GetSafeHdc(), &p);
    return p;
}

// Pixels that differ, with the first of them named, or "" when the surfaces are the same.
std::string Differences(const MemorySurface& a, const MemorySurface& b)
{
    int count = 0;
    std::string first;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y) && count++ == 0)
                first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return count == 0 ? "" : std::to_string(count) + " pixels differ," + first;
}

struct Case
{
    const char* name;
    int width, height; // the frame, at (left, 0)
    Series fit, draw;
    int first, end;
    int left = 0;
};

// Quarters fitted to [0, 20] on a 112-pixel span: 11.25 maps to 63 exactly, 11.25 / 20 * 112,
// where the same fraction taken as 11.25 * (112 / 20.0) truncates to 62.
Series Quarters()
{
    Series s;
    for (int k = 0; k <= 80; ++k)
    {
        s.x.push_back(k / 4.0);
        s.y.push_back(k % 2);
    }
    return s;
}

std::vector<Case> Cases()
{
    const Series walk = Walk(1000), longWalk = Walk(100000), spiral = Spiral(5000);
    const Series sine = Sine(0, 18.83, 1), cosine = Sine(3.14, 12.56, 0.8);
    using namespace DialogLayout;
    const Series wave = Sine(0, 10, 1), zeroWidth = {{2, 2}, {-1, 1}};
    const Series widest = {{-1e308, 1e308}, {-1e308, 1e308}};
    const Series pastWidest = {{-1e308, 0, 5e307, 1e308, 1e308}, {0, -1e308, 5e307, 1e308, 0}};
    // clang-format off
    return {
        // name                                     frame: width, height        fit            drawn       first  end
        {"walk in a small frame",                   kSmallWidth, kSmallHeight,  walk,          walk,       0,     walk.Size()},
        {"walk in the large frame",                 kLargeWidth, kLargeHeight,  walk,          walk,       0,     walk.Size()},
        {"long walk, mostly repeated pixels",       kLargeWidth, kLargeHeight,  longWalk,      longWalk,   0,     longWalk.Size()},
        {"spiral of 5000 samples",                  kSmallWidth, kSmallHeight,  spiral,        spiral,     0,     spiral.Size()},
        {"second series in the first one's scale",  kSmallWidth, kSineHeight,   sine,          cosine,     0,     cosine.Size()},
        {"slice from the middle",                   kSmallWidth, kSmallHeight,  walk,          walk,       137,   611},
        {"one sample: a move and nothing drawn",    kSmallWidth, kSmallHeight,  walk,          walk,       500,   501},
        {"repeats and axis-parallel runs",          60,          40,            Stutter(),     Stutter(),  0,     Stutter().Size()},
        {"far, infinite and NaN points",            120,         80,            wave,          Wild(),     0,     Wild().Size()},
        {"range of zero width",                     120,         80,            zeroWidth,     Stutter(),  0,     Stutter().Size()},
        {"range too wide for a double",             120,         80,            widest,        pastWidest, 0,     5},
        {"fractions that truncate at an integer",   120,         80,            Quarters(),    Quarters(), 0,     81},
    };
    // clang-format on
}

// `magnify` makes the surface that many times the frame, for a mapping that enlarges it.
void ExpectSameOnMemory(const Case& c, const std::function<void(HDC)>& setUp = nullptr,
                        int magnify = 1)
{
    const int width = c.width * magnify + 20, height = c.height * magnify + 20;
    MemorySurface plotted(width, height), reference(width, height);
    if (setUp)
    {
        setUp(plotted.Hdc());
        setUp(reference.Hdc());
    }
    const CRect frame(c.left, 0, c.left + c.width, c.height);
    const POINT a = Draw(plotted.Dc(), frame, c.fit, c.draw, c.first, c.end, Way::Plot);
    const POINT b = Draw(reference.Dc(), frame, c.fit, c.draw, c.first, c.end, Way::PointByPoint);
    EXPECT_EQ(Differences(plotted, reference), "") << c.name;
    EXPECT_EQ(a.x, b.x) << c.name;
    EXPECT_EQ(a.y, b.y) << c.name;
}
}

TEST(PlotPixels, SameAsOneLineToPerSampleOnAMemorySurface)
{
    for (const Case& c : Cases())
        ExpectSameOnMemory(c);
}

// Pens and mixing modes under which a polyline is not a row of separate LineTo calls.
TEST(PlotPixels, SameAsOneLineToPerSampleWithOtherPensAndModes)
{
    const Case walk = Cases()[1];
    // clang-format off
    struct { const char* name; int style, width, rop2; } const pens[] = {
        {"wide pen",                            PS_SOLID, 5, R2_COPYPEN},
        {"dashed pen",                          PS_DASH,  1, R2_COPYPEN},
        {"XOR over a walk that crosses itself", PS_SOLID, 1, R2_XORPEN},
        {"solid pen of width 0",                PS_SOLID, 0, R2_COPYPEN},
    };
    // clang-format on
    for (const auto& p : pens)
    {
        std::vector<HPEN> made;
        ExpectSameOnMemory(walk, [&](HDC hdc) {
            made.push_back(CreatePen(p.style, p.width, RGB(200, 0, 0)));
            SelectObject(hdc, made.back());
            SetROP2(hdc, p.rop2);
        });
        // The surfaces are gone: their pens are no longer selected anywhere.
        for (HPEN h : made)
            EXPECT_TRUE(DeleteObject(h)) << p.name;
    }
}

// Coordinate spaces other than plain pixels, where a straight line in logical coordinates is
// not one in device pixels.
TEST(PlotPixels, SameAsOneLineToPerSampleUnderTransforms)
{
    struct
    {
        const char* name;
        std::function<void(HDC)> setUp;
    } const spaces[] = {
        {"rotated by a world transform",
         [](HDC hdc) {
             SetGraphicsMode(hdc, GM_ADVANCED);
             const XFORM turn = {0.866f, 0.5f, -0.5f, 0.866f, 150, -60};
             SetWorldTransform(hdc, &turn);
         }},
        {"stretched by an anisotropic mapping",
         [](HDC hdc) {
             SetMapMode(hdc, MM_ANISOTROPIC);
             SetWindowExtEx(hdc, 3, 3, nullptr);
             SetViewportExtEx(hdc, 2, 3, nullptr);
         }},
        {"moved by a viewport origin", [](HDC hdc) { SetViewportOrgEx(hdc, 7, -5, nullptr); }},
    };
    for (const auto& space : spaces)
        for (const Case& c : Cases())
        {
            SCOPED_TRACE(space.name);
            ExpectSameOnMemory(c, space.setUp);
        }
}

// A geometric pen one logical unit wide is as wide as the mapping makes it: three device pixels
// under a scale of 3. A polyline then joins its segments (mitred or bevelled here) where one
// LineTo a segment gives each its own ends. The LineTo loop drawn here is what Plot must match.
// (A CreatePen pen's round ends and joins cover the same pixels either way under Wine, so they
// would not show a polyline drawn in its place.)
TEST(PlotPixels, SameAsOneLineToPerSampleWithAOneUnitPenThatTheMappingWidens)
{
    // clang-format off
    struct { const char* name; DWORD ends; } const pens[] = {
        {"geometric pen of width 1, flat ends and mitred joins",     PS_ENDCAP_FLAT | PS_JOIN_MITER},
        {"geometric pen of width 1, square ends and bevelled joins", PS_ENDCAP_SQUARE | PS_JOIN_BEVEL},
    };
    struct { const char* name; int magnify; std::function<void(HDC)> map; } const spaces[] = {
        {"MM_ANISOTROPIC, viewport 3:1 of the window", 3,
         [](HDC hdc) { SetMapMode(hdc, MM_ANISOTROPIC);
                       SetWindowExtEx(hdc, 1, 1, nullptr);
                       SetViewportExtEx(hdc, 3, 3, nullptr); }},
        {"MM_ANISOTROPIC, 2:1 across and 1:1 down", 2,
         [](HDC hdc) { SetMapMode(hdc, MM_ANISOTROPIC);
                       SetWindowExtEx(hdc, 1, 1, nullptr);
                       SetViewportExtEx(hdc, 2, 1, nullptr); }},
        {"GM_ADVANCED, a world transform scaling by 3", 3,
         [](HDC hdc) { SetGraphicsMode(hdc, GM_ADVANCED);
                       const XFORM scale = {3, 0, 0, 3, 0, 0};
                       SetWorldTransform(hdc, &scale); }},
    };
    // clang-format on
    const Series walk = Walk(300);
    const Case c = {"walk in a small frame", 120, 80, walk, walk, 0, walk.Size()};
    for (const auto& space : spaces)
        for (const auto& p : pens)
        {
            SCOPED_TRACE(std::string(space.name) + ", " + p.name);
            std::vector<HPEN> made;
            ExpectSameOnMemory(
                c,
                [&](HDC hdc) {
                    space.map(hdc);
                    const LOGBRUSH brush = {BS_SOLID, RGB(200, 0, 0), 0};
                    made.push_back(
                        ExtCreatePen(PS_GEOMETRIC | PS_SOLID | p.ends, 1, &brush, 0, nullptr));
                    ASSERT_NE(made.back(), nullptr);
                    ASSERT_NE(SelectObject(hdc, made.back()), nullptr);
                },
                space.magnify);
            for (HPEN h : made)
                EXPECT_TRUE(DeleteObject(h));
        }
}

// Wine-only: exact rasterisation of lines whose logical coordinates lie near 2^27, the largest GDI
// takes (Windows is not known to draw there alike).
// The frame's left edge is 60 short of the limit, so the plot area ends past it. A viewport origin
// brings the frame onto the surface, so that its pixels are compared and not only the final
// position; the origin is a multiple of 16, which the DC's single-precision transform holds
// exactly at this size (an origin of 10 - left comes out one pixel off).
TEST(PlotPixels, AtTheEdgeOfTheCoordinateRangeAsWineRasterisesIt)
{
    if (!RunningUnderWine())
        GTEST_SKIP() << "lines near GDI's 2^27 coordinate limit are drawn exactly only by Wine";
    const int left = kPixelLimit - 60;
    const int origin = -16 * 8388603; // left lands on device x 19
    ASSERT_EQ(left + origin, 19);
    const Case c = {
        "frame at the edge of the coordinate range", 120, 80, Quarters(), Quarters(), 0, 81, left};
    const auto onSurface = [&](HDC hdc) { SetViewportOrgEx(hdc, origin, 0, nullptr); };
    ExpectSameOnMemory(c, onSurface);

    // By hand, in device pixels: the plot area is (23, 4, 135, 76); sample k lies at x k / 4 of
    // [0, 20], so at device x 23 + trunc(1.4 k) up to k = 40 (x 79, the limit itself); from k = 41
    // on the pixel clamps to the limit, x 79. y alternates 0 and 1: rows 76 and 4.
    MemorySurface surface(c.width + 20, c.height + 20);
    onSurface(surface.Hdc());
    Draw(surface.Dc(), CRect(left, 0, left + c.width, c.height), c.fit, c.draw, 0, 81, Way::Plot);
    EXPECT_EQ(surface.Pixel(23, 76), kBlack); // sample 0
    EXPECT_EQ(surface.Count(kBlack, {79, 4, 80, 77}), 73) << "the clamped samples' column";
    EXPECT_EQ(surface.Count(kBlack, {80, 0, c.width + 20, c.height + 20}), 0) << "past the limit";
    EXPECT_EQ(surface.Count(kPlot, {80, 4, 135, 76}), 55 * 72) << "past the limit";
    const POINT end = CurrentPosition(surface);
    EXPECT_EQ(end.x, kPixelLimit);
    EXPECT_EQ(end.y, 76);
}

TEST(PlotPixels, SameAsOneLineToPerSampleOnAWindow)
{
    FrameWindows frames;
    CStatic& target = frames.walkLarge;
    for (const Case& c : Cases())
    {
        const CRect frame(c.left, 0, c.left + c.width, c.height);
        MemorySurface plotted(DialogLayout::kLargeWidth, DialogLayout::kLargeHeight);
        MemorySurface reference(DialogLayout::kLargeWidth, DialogLayout::kLargeHeight);
        POINT a, b;
        {
            CClientDC dc(&target);
            a = Draw(dc, frame, c.fit, c.draw, c.first, c.end, Way::Plot);
        }
        plotted.CopyFrom(target.GetSafeHwnd());
        {
            CClientDC dc(&target);
            b = Draw(dc, frame, c.fit, c.draw, c.first, c.end, Way::PointByPoint);
        }
        reference.CopyFrom(target.GetSafeHwnd());
        EXPECT_EQ(Differences(plotted, reference), "") << c.name;
        EXPECT_EQ(a.x, b.x) << c.name;
        EXPECT_EQ(a.y, b.y) << c.name;
    }
}
