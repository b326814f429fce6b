// The bench's floors draw Grelk's pixels: the bare GDI floor (Grelk's GDI calls made directly,
// the points mapped beforehand) and the native floor (no GDI at all), each against CGrelkGraph
// drawing the same series on a memory surface of the frame's size.
#include "bench/paint/BareGdiFloor.h"
#include "bench/paint/DrawFromMemory.h"
#include "bench/paint/NativeFloor.h"
#include "harness/DemoPanel.h"
#include "harness/DialogLayout.h"
#include "harness/MemorySurface.h"
#include "platform/CCrtRandom.h"

#include <gtest/gtest.h>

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
    MemorySurface first(sizes[3].cx, sizes[3].cy), second(sizes[3].cx, sizes[3].cy);
    bare.Draw(first.Hdc(), 3, 0);
    bare.Draw(second.Hdc(), 3, 1);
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
