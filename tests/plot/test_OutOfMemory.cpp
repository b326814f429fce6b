// A paint that runs out of memory: the failure surfaces as std::bad_alloc with every DC and
// brush given back and nothing half-drawn.
#include "plot/DrawDemoPlots.h"

#include "harness/Colours.h"
#include "harness/CrtStream.h"
#include "harness/FrameCapture.h"
#include "platform/CCrtRandom.h"
#include "support/FailingAllocator.h"
#include "support/FrameWindows.h"
#include "support/GdiObjects.h"

#include <gtest/gtest.h>

#include <new>

namespace
{
// One changed pixel makes the count fall short of width times height, so even a single stray mark
// is caught.
bool StillWhite(CStatic& frame)
{
    const auto s = Capture(frame.GetSafeHwnd());
    return s->Count(kWhite, {0, 0, s->Width(), s->Height()}) == s->Width() * s->Height();
}
}

TEST(OutOfMemory, EveryFailingAllocationOfAPaintLeavesNoHandleAndNoHalfDrawnFrame)
{
    FrameWindows frames;
    CStatic* all[] = {&frames.sine, &frames.spiral, &frames.walk, &frames.walkLarge};
    // This unhindered paint comes before the count, so anything a first paint creates and keeps is
    // already in the baseline.
    DrawDemoPlots(frames.sine, frames.spiral, frames.walk, frames.walkLarge);
    const int objects = LiveGdiObjects();
    ASSERT_GT(objects, 0) << "the GDI object counter counts nothing";

    int failures = 0;
    // Each round lets one more allocation through, moving the failure one step later; the first
    // paint that completes ends the loop.
    for (int allowed = 0;; ++allowed)
    {
        for (CStatic* frame : all)
            Whiten(frame->GetSafeHwnd());
        // Reseeding each round makes the check on the walk independent of numbers drawn earlier,
        // including the one that check draws itself.
        CrtSrand(1);
        FailAllocationsAfter(allowed);
        bool failed = false;
        try
        {
            DrawDemoPlots(frames.sine, frames.spiral, frames.walk, frames.walkLarge);
        }
        catch (const std::bad_alloc&)
        {
            failed = true;
        }
        // Switched off before the checks, because capturing the frames and building messages can
        // allocate too.
        FailAllocationsAfter(-1);
        if (!failed)
            break;
        ++failures;
        EXPECT_EQ(LiveGdiObjects(), objects) << "failing allocation " << allowed;
        for (CStatic* frame : all)
            EXPECT_TRUE(StillWhite(*frame)) << "failing allocation " << allowed;
        EXPECT_EQ(CrtRand(), CrtValueAfter(0))
            << "the walk advanced on failing allocation " << allowed;
    }
    EXPECT_GE(failures, 1); // a paint allocates its arrays, so some allocation must have failed
}
