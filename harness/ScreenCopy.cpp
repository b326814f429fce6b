// Screen reads through the desktop's DC.
#include "harness/ScreenCopy.h"

#include "platform/CClientDC.h"

// Copies a screen rectangle into one kept surface; the returned reference holds until the next
// call, which overwrites or replaces that surface.
const MemorySurface& ScreenCopy::Take(const RECT& area)
{
    // The right edge is exclusive: left 10 and right 14 give width 4.
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (!m_surface || m_surface->Width() != width || m_surface->Height() != height)
        m_surface = std::make_unique<MemorySurface>(width, height);
    const CClientDC screen(nullptr);
    BitBlt(m_surface->Hdc(), 0, 0, width, height, screen.GetSafeHdc(), area.left, area.top,
           SRCCOPY);
    return *m_surface;
}
