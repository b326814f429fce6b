// The native floor's present step: its buffer shown in the dialog's client area, so that the
// floor reaches the screen the way the dialog's own paint does.
#pragma once

#include "bench/paint/NativeFloor.h"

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
    FloorPresent(HWND hDialog, const HWND frames[4], const RECT rcFrames[4]);

    void Show(const NativeFloor& floor) const;

private:
    HWND m_hDialog;
    HWND m_frames[4];
    RECT m_rcFrames[4];
};
