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
// What keeps a frame's client area from showing what every paint of the main dialog leaves there,
// or "" if nothing does, worked out by hand for its size: the etched edge that the frame (an
// SS_ETCHEDFRAME static) draws along its client rectangle over the panel's border, two rings one
// pixel wide, the outer one sunken (the system's 3-D shadow along the top and left, its
// highlight along the bottom and right) and the inner one raised (the other way round), taken 2
// pixels short of each corner, where the system's order of drawing decides which is on top; the
// border colour inside the edge where no line reaches; the plot area (the client area inset by 4)
// in the plot colour and the lines' black, with a line drawn.
std::string EdgedPanelMismatch(const MemorySurface& frame);
// The ids, space-separated, of the main dialog's frames that do not show it, each with what is
// off. Empty when all four do.
std::string FramesNotWhollyPainted(HWND hDialog);
// The same after the frames are whitened and the dialog painted once (its corner invalidated, as
// PaintOnce does, and its own paint run at once): the frames that one paint does not wholly redraw.
std::string FramesNotRedrawn(HWND hDialog);
