// The bench's floors draw Grelk's pixels: the bare GDI floor (Grelk's GDI calls made directly,
// the points mapped beforehand) and the native floor (no GDI at all), each against CGrelkGraph
// drawing the same series on a memory surface of the frame's size; and the native floor and its
// present step keeping to the floor's buffer whatever rectangles they are given.
#include "bench/paint/BareGdiFloor.h"
#include "bench/paint/DrawFromMemory.h"
#include "bench/paint/FloorPresent.h"
#include "bench/paint/NativeFloor.h"
#include "harness/Colours.h"
#include "harness/DemoPanel.h"
#include "harness/DialogLayout.h"
#include "harness/MemorySurface.h"
#include "platform/CCrtRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace
{
const int kWalks = 2; // the program's first two walks

struct Floors : testing::Test
{
    Floors() : data((CrtSrand(1), kWalks)) {}

    static SIZE Size(int frame)
    {
        return {DialogLayout::kFrames[frame].width, DialogLayout::kFrames[frame].height};
    }
    // Grelk's drawing of one frame, the frame's top-left corner at (0, 0).
    void DrawGrelk(MemorySurface& surface, int frame, int walk) const
    {
        const SIZE size = Size(frame);
        DrawPanelFromMemory(surface.Dc(), CRect(0, 0, size.cx, size.cy), data.Frame(frame, walk));
    }

    const DemoData data;
};

// The native floor's pixels of the given colour.
long CountIn(const NativeFloor& floor, COLORREF color)
{
    long count = 0;
    for (int y = 0; y < NativeFloor::kHeight; ++y)
        for (int x = 0; x < NativeFloor::kWidth; ++x)
            count += floor.Pixel(x, y) == color;
    return count;
}

const int kW = NativeFloor::kWidth, kH = NativeFloor::kHeight;
}

TEST_F(Floors, BareGdiDrawsGrelksPixelsInEveryFrame)
{
    SIZE sizes[kDemoFrames];
    for (int i = 0; i < kDemoFrames; ++i)
        sizes[i] = Size(i);
    const BareGdiFloor bare(data, sizes);
    for (int walk = 0; walk < kWalks; ++walk)
        for (int frame = 0; frame < kDemoFrames; ++frame)
        {
            MemorySurface grelk(sizes[frame].cx, sizes[frame].cy);
            MemorySurface floor(sizes[frame].cx, sizes[frame].cy, kBlack);
            DrawGrelk(grelk, frame, walk);
            bare.Draw(floor.Hdc(), frame, walk);
            const RECT all = {0, 0, sizes[frame].cx, sizes[frame].cy};
            EXPECT_GT(grelk.Count(kBlack, all), 400) << "frame " << frame << ", walk " << walk;
            EXPECT_TRUE(grelk == floor) << "frame " << frame << ", walk " << walk;
        }
    // The walks differ, so a floor that drew one walk for every paint would show above.
    const SIZE large = sizes[kLargeWalkFrame];
    MemorySurface first(large.cx, large.cy), second(large.cx, large.cy);
    bare.Draw(first.Hdc(), kLargeWalkFrame, 0);
    bare.Draw(second.Hdc(), kLargeWalkFrame, 1);
    EXPECT_FALSE(first == second);
}

TEST_F(Floors, NativeFloorDrawsGrelksPixelsInEveryFrame)
{
    for (int frame = 0; frame < kDemoFrames; ++frame)
    {
        const SIZE size = Size(frame);
        MemorySurface grelk(size.cx, size.cy);
        DrawGrelk(grelk, frame, 0);
        // The frame drawn at the buffer's top-left corner.
        NativeFloor floor;
        const RECT plot = floor.Panel({0, 0, size.cx, size.cy});
        const DemoData::Plots plots = data.Frame(frame, 0);
        const DataRange range =
            RangeOf(plots.first->x.data(), plots.first->y.data(), plots.first->Count());
        for (const DemoData::Series* s : {plots.first, plots.second})
            if (s != nullptr)
                floor.Series(plot, range, s->x.data(), s->y.data(), s->Count());
        int differing = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                differing += grelk.Pixel(x, y) != floor.Pixel(x, y);
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
}

// A frame laid out elsewhere than the layout says reaches the floor's fills as rectangles that
// stick out of its buffer or are inverted: only the part inside is filled.
TEST(NativeFloorBounds, AFillTouchesOnlyThePixelsOfTheBufferInsideItsRectangle)
{
    const struct
    {
        const char* name;
        RECT rect;
        long filled;
    } cases[] = {
        // clang-format off
        {"inside",                     {  10,      20,       14,      23},      4 * 3},
        {"past the right edge",        {  kW - 3,   0,       kW + 50,  2},      3 * 2},
        {"past the bottom edge",       {   0,       kH - 1,   5,       kH + 9}, 5 * 1},
        {"over every edge",            {  -5,      -5,       kW + 5,   kH + 5}, long{kW} * kH},
        {"wholly right of the buffer", {  kW + 10,  0,       kW + 20,  5},      0},
        {"wholly below the buffer",    {   0,       kH + 1,   5,       kH + 4}, 0},
        {"wholly left of the buffer",  { -30,       5,      -10,       8},      0},
        {"inverted across",            {  20,      20,       10,      30},      0},
        {"inverted down",              {  10,      30,       20,      20},      0},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        NativeFloor floor;
        floor.Fill(c.rect, NativeFloor::kFrameColor);
        EXPECT_EQ(CountIn(floor, kFrame), c.filled) << c.name;
    }
}

TEST(NativeFloorBounds, ALineWithAnEndOffTheBufferDrawsNothingAndPixelsOffItAreInvalid)
{
    const struct
    {
        const char* name;
        POINT from, to;
        long drawn;
    } cases[] = {
        // clang-format off
        {"both ends inside",           { 5,  5},     {10,  5},     5}, // the end pixel left out
        {"start left of the buffer",   {-1,  5},     {10,  5},     0},
        {"end on the right edge",      { 5,  5},     {kW,  5},     0},
        {"start above the buffer",     { 5, -1},     { 5, 10},     0},
        {"end on the bottom edge",     { 5,  5},     { 5, kH},     0},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        NativeFloor floor;
        floor.Line(c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_EQ(CountIn(floor, kBlack), c.drawn) << c.name;
    }
    const NativeFloor floor;
    for (const POINT p : {POINT{-1, 0}, POINT{0, -1}, POINT{kW, 0}, POINT{0, kH}})
        EXPECT_EQ(floor.Pixel(p.x, p.y), CLR_INVALID) << p.x << ", " << p.y;
    EXPECT_EQ(floor.Pixel(kW - 1, kH - 1), kWhite);
}

// The present step copies each frame's rows out of the floor's buffer: frames as another layout
// would place them are refused before any copy.
TEST(NativeFloorBounds, ThePresentStepRefusesFramesOutsideTheFloorsBuffer)
{
    RECT laidOut[kDemoFrames];
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const DialogLayout::Frame& f = DialogLayout::kFrames[i];
        laidOut[i] = {f.x, f.y, f.x + f.width, f.y + f.height};
    }
    // Base units of 7 x 15 instead of Tahoma's 6 x 13: each frame 7/6 as wide and 15/13 as high,
    // from the template's units (the large frame: 6, 42, 468, 348 at x 7/4 and y 15/8).
    const RECT largerUnits = {11, 79, 11 + 819, 79 + 653};
    const struct
    {
        const char* name;
        int frame;
        RECT rect;
        bool refused;
    } cases[] = {
        // clang-format off
        {"as laid out",                          kLargeWalkFrame, laidOut[kLargeWalkFrame], false},
        {"the large frame with larger units",    kLargeWalkFrame, largerUnits,              true},
        {"the sine's frame one pixel too wide",  kSineFrame,      {720, 68, kW + 1, 244},   true},
        {"the walk's frame above the buffer",    kWalkFrame,      {720, -1, 1152, 184},     true},
        {"the spiral's frame inverted",          kSpiralFrame,    {1152, 254, 720, 439},    true},
        // clang-format on
    };
    CWnd* const frames[kDemoFrames] = {};
    for (const auto& c : cases)
    {
        RECT rects[kDemoFrames];
        std::copy(std::begin(laidOut), std::end(laidOut), rects);
        rects[c.frame] = c.rect;
        bool refused = false;
        try
        {
            const FloorPresent present(nullptr, frames, rects);
        }
        catch (const std::out_of_range&)
        {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.name;
    }
}
