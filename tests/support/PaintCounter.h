// Counts the paint messages a window receives, apart for while it is minimized and otherwise.
#pragma once

#include <windows.h>

// Subclasses the window while alive; sees paints that UpdateWindow sends and paints that a
// message loop dispatches alike.
class PaintCounter
{
public:
    explicit PaintCounter(HWND hWnd);
    ~PaintCounter();
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    long long Shown() const { return m_shown; }         // paints while not minimized
    long long Minimized() const { return m_minimized; } // paints while minimized

private:
    static LRESULT CALLBACK OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR refData);

    HWND m_hWnd;
    long long m_shown = 0;
    long long m_minimized = 0;
};
