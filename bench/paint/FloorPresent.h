// The native floor's present step: its buffer shown in the dialog's client area, so that the
// floor reaches the screen the way the dialog's own paint does.
#pragma once

#include "bench/paint/NativeFloor.h"
#include "platform/CWnd.h"
#include "plot/DrawDemoPlots.h"

#include <windows.h>

// A paint of the dialog like its own (a 3x3 corner invalidated, BeginPaint erasing it, EndPaint,
// where Wine hands what was drawn to the X server), in which each frame's part of the buffer is
// copied onto the frame through its own surface by SetDIBitsToDevice: the pixels the dialog's
// paint draws, and no others.
class FloorPresent
{
public:
    // `frames` and `rcFrames` (their client areas in the dialog's client coordinates) in order.
    // Throws std::out_of_range if a frame does not lie inside the floor's buffer.
    FloorPresent(HWND hDialog, CWnd* const frames[kDemoFrames], const RECT rcFrames[kDemoFrames]);

    void Show(const NativeFloor& floor) const;

private:
    HWND m_hDialog;
    CWnd* m_frames[kDemoFrames];
    RECT m_rcFrames[kDemoFrames];
};
