// The window's own paint, run once and at once: what the tests and the bench invalidate to
// repaint the main dialog.
#pragma once

#include <windows.h>

// Invalidates the client area's 3 x 3 top-left corner, erased first if `erase` is true. The main
// dialog's paint draws all four frames, however little of it is invalid.
inline void InvalidateCorner(HWND hWnd, bool erase)
{
    const RECT corner = {0, 0, 3, 3};
    InvalidateRect(hWnd, &corner, erase ? TRUE : FALSE);
}

// The corner invalidated, then UpdateWindow, which sends the paint straight to the window
// procedure: exactly one paint has run when it returns.
inline void PaintOnce(HWND hWnd, bool erase = false)
{
    InvalidateCorner(hWnd, erase);
    UpdateWindow(hWnd);
}
