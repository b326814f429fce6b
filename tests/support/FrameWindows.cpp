// Four etched-frame statics in a popup window.
#include "support/FrameWindows.h"

namespace
{
HWND MakeFrame(HWND hParent, int x, int y, int width, int height)
{
    // Without WS_BORDER the client area is the whole control, as with the dialog's frames.
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, x, y, width,
                           height, hParent, nullptr, nullptr, nullptr);
}
}

FrameWindows::FrameWindows()
{
    m_hWnd = CreateWindowExW(0, L"STATIC", L"frames", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 700,
                             nullptr, nullptr, nullptr, nullptr);
    walkLarge.Attach(MakeFrame(m_hWnd, 9, 68, kLargeWidth, kLargeHeight));
    sine.Attach(MakeFrame(m_hWnd, 720, 68, kSmallWidth, kSineHeight));
    spiral.Attach(MakeFrame(m_hWnd, 720, 253, kSmallWidth, kSmallHeight));
    walk.Attach(MakeFrame(m_hWnd, 720, 448, kSmallWidth, kSmallHeight));
    UpdateWindow(m_hWnd);
}

FrameWindows::~FrameWindows()
{
    DestroyWindow(m_hWnd);
}
