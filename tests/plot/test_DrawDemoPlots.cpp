// The four demonstration plots drawn into real frame windows under X, read back pixel by pixel.
#include "plot/DrawDemoPlots.h"

#include "harness/Colours.h"
#include "harness/CrtStream.h"
#include "harness/FrameCapture.h"
#include "platform/CCrtRandom.h"
#include "plot/DemoSeries.h"
#include "support/DemoPixels.h"
#include "support/FrameWindows.h"
#include "support/GdiObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<MemorySurface> Capture(CStatic& frame)
{
    return ::Capture(frame.GetSafeHwnd());
}

class DrawDemoPlotsTest : public ::testing::Test
{
protected:
    FrameWindows frames;

    void Draw() { DrawDemoPlots(frames.sine, frames.spiral, frames.walk, frames.walkLarge); }
};
}

TEST_F(DrawDemoPlotsTest, EveryFrameIsPaintedCompletelyInBothColours)
{
    CrtSrand(1);
    Draw();
    for (CStatic* frame : {&frames.sine, &frames.spiral, &frames.walk, &frames.walkLarge})
    {
        auto s = Capture(*frame);
        const int w = s->Width(), h = s->Height();
        const RECT plot = {4, 4, w - 4, h - 4};
        // Lines may cover the plot area and, where a maximum maps to right or a minimum to
        // bottom, the border column x = w - 4 and row y = h - 4; the rest of the border is plain.
        const int plotPixels = (w - 8) * (h - 8);
        const int plain = s->Count(kFrame, {0, 0, w, 4}) + s->Count(kFrame, {0, h - 3, w, h}) +
                          s->Count(kFrame, {0, 4, 4, h - 4}) +
                          s->Count(kFrame, {w - 3, 4, w, h - 4});
        EXPECT_EQ(plain, w * 4 + w * 3 + 4 * (h - 8) + 3 * (h - 8)) << w << "x" << h;
        const int blue = s->Count(kPlot, plot), black = s->Count(kBlack, plot);
        EXPECT_EQ(blue + black, plotPixels) << w << "x" << h;
        EXPECT_GT(black, 500) << w << "x" << h;
        EXPECT_GT(blue, plotPixels * 3 / 4) << w << "x" << h;
    }
}

TEST_F(DrawDemoPlotsTest, CurvesStartWhereTheScaleSaysByHand)
{
    CrtSrand(1);
    Draw();
    auto sine = Capture(frames.sine);
    auto spiral = Capture(frames.spiral);
    auto walk = Capture(frames.walk);
    auto large = Capture(frames.walkLarge);

    using namespace DemoPixels;
    EXPECT_EQ(sine->Pixel(kSineStart.x, kSineStart.y), kBlack);
    EXPECT_EQ(sine->Pixel(kCosineStart.x, kCosineStart.y), kBlack);
    // Spiral frame 432 x 185, plot area (4, 4, 428, 181): y in [-0.92774, 0.97531].
    // (1, 0): x max on the right edge, y 181 - trunc(86.29).
    EXPECT_EQ(spiral->Pixel(428, 95), kBlack);
    EXPECT_EQ(walk->Count(kBlack, kFirstWalkSmall.pixels), kFirstWalkSmall.count);
    EXPECT_EQ(large->Count(kBlack, kFirstWalkLarge.pixels), kFirstWalkLarge.count);
}

TEST_F(DrawDemoPlotsTest, EachCallDrawsTheNextWalkOfAFixedSequence)
{
    CrtSrand(1);
    Draw();
    auto first = Capture(frames.walk);
    auto firstLarge = Capture(frames.walkLarge);
    auto sine = Capture(frames.sine);
    auto spiral = Capture(frames.spiral);

    Draw();
    EXPECT_FALSE(*Capture(frames.walk) == *first);
    EXPECT_FALSE(*Capture(frames.walkLarge) == *firstLarge);
    EXPECT_TRUE(*Capture(frames.sine) == *sine);
    EXPECT_TRUE(*Capture(frames.spiral) == *spiral);

    // Two draws used exactly two walks' values of the stream.
    EXPECT_EQ(CrtRand(), CrtValueAfter(2 * kWalkValues));

    CrtSrand(1);
    Draw();
    EXPECT_TRUE(*Capture(frames.walk) == *first);
    EXPECT_TRUE(*Capture(frames.walkLarge) == *firstLarge);
}

TEST_F(DrawDemoPlotsTest, RepeatedDrawsLeakNoGdiObject)
{
    Draw();
    const int before = LiveGdiObjects();
    ASSERT_GT(before, 0) << "the GDI object counter counts nothing";
    for (int i = 0; i < 200; ++i)
        Draw();
    EXPECT_EQ(LiveGdiObjects(), before);
}
