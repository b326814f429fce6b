// A visible top-level window holding four etched frames where the main dialog has them.
#pragma once

#include "platform/CStatic.h"
#include "plot/DrawDemoPlots.h"

// The frames take their places and sizes from DialogLayout, so the demo's hand-worked pixels
// hold for them without the dialog or its font.
class FrameWindows
{
public:
    FrameWindows();
    ~FrameWindows();
    FrameWindows(const FrameWindows&) = delete;
    FrameWindows& operator=(const FrameWindows&) = delete;

    CStatic frames[kDemoFrames]; // numbered by DemoFrame
    CStatic& sine = frames[kSineFrame];
    CStatic& spiral = frames[kSpiralFrame];
    CStatic& walk = frames[kWalkFrame];
    CStatic& walkLarge = frames[kLargeWalkFrame];

private:
    HWND m_hPopup;
};
