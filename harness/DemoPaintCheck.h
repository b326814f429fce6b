// The main dialog's first paint as the screen must show it: every pixel of the four frames.
#pragma once

#include "harness/MemorySurface.h"
#include "harness/PaintCheck.h"
#include "harness/ScreenCopy.h"
#include "plot/DrawDemoPlots.h"

#include <memory>
#include <vector>

// Complete when each frame's client area on screen equals the panel and plots the program
// draws there: the sine, the spiral, and in both walk frames the walk of one of the program's
// first kWalks paints (a paint the program repeats draws the next walk). A frame still blank,
// a panel without its lines, or a walk half drawn is not complete. The expected pixels come
// from the panel class itself, drawn on memory surfaces of the frames' sizes.
class DemoPaintCheck : public PaintCheck
{
public:
    static const int kWalks = 4;

    bool Complete(HWND hTopLevel) override;
    // Which of the program's paints the last complete check saw, by its walk: 1 for the first
    // paint, up to kWalks.
    int ShownPaint() const { return m_shownPaint; }
    // Polls the screen until it shows a complete paint of `hDialog`: which paint (ShownPaint),
    // or 0 if none came within `timeoutMs` or the dialog went away.
    int WaitForPaint(HWND hDialog, DWORD timeoutMs);

private:
    struct Frame
    {
        RECT screen = {};
        std::vector<std::unique_ptr<MemorySurface>> expected; // one, or one per walk
        ScreenCopy copy;
    };

    // Finds the frames' client areas on screen; draws what they must show when a size changed.
    bool Locate(HWND hDialog);
    void DrawExpected();
    bool Shows(Frame& frame, size_t expected);

    Frame m_frames[kDemoFrames];
    bool m_located = false;
    int m_shownPaint = 0;
};
