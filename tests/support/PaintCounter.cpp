// The paint counter's subclass procedure.
#include "support/PaintCounter.h"

#include <commctrl.h>

// Counts each WM_PAINT by the window's state at that moment, then passes it on like every other
// message, so the window still paints. The object's address travels as the subclass's reference
// data, which is how the static procedure reaches the counts.
PaintCounter::PaintCounter(HWND hWnd) : m_hWnd(hWnd)
{
    SetWindowSubclass(m_hWnd, OnMessage, 0, reinterpret_cast<DWORD_PTR>(this));
}

PaintCounter::~PaintCounter()
{
    RemoveWindowSubclass(m_hWnd, OnMessage, 0);
}

LRESULT CALLBACK PaintCounter::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR refData)
{
    if (message == WM_PAINT)
    {
        PaintCounter* pCounter = reinterpret_cast<PaintCounter*>(refData);
        ++(IsIconic(hWnd) ? pCounter->m_minimized : pCounter->m_shown);
    }
    return DefSubclassProc(hWnd, message, wParam, lParam);
}
