// Whitening a window's client area and reading it back, for the main dialog's four frames above all.
#pragma once

#include "harness/MemorySurface.h"

#include <windows.h>

#include <memory>
#include <string>

// Fills the client area white through the window's own DC, so that what a paint leaves undrawn shows.
void Whiten(HWND hWnd);
// Whitens the main dialog's four plot frames.
void WhitenFrames(HWND hDialog);
// The client area of a window of this process, as its GetDC sees it.
std::unique_ptr<MemorySurface> Capture(HWND hWnd);
// The same through the screen, for a window of another process.
std::unique_ptr<MemorySurface> CaptureFromScreen(HWND hWnd);
// The ids, space-separated, of the main dialog's frames that are not wholly a panel: a white pixel
// left, or a corner not in the border colour. Empty when all four are.
std::string FramesNotWhollyPainted(HWND hDialog);
// The same after the frames are whitened and the dialog painted once (its corner invalidated, as
// PaintOnce does, and its own paint run at once): the frames that one paint does not wholly redraw.
std::string FramesNotRedrawn(HWND hDialog);
