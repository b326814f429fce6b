// Screen reads through the desktop's DC.
#include "harness/ScreenCopy.h"

namespace
{
// The screen's DC, given back when the copy is done.
class ScreenDC
{
public:
    ScreenDC() : m_hDC(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, m_hDC); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return m_hDC; }

private:
    HDC m_hDC;
};
}

const MemorySurface& ScreenCopy::Take(const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (!m_surface || m_surface->Width() != width || m_surface->Height() != height)
        m_surface = std::make_unique<MemorySurface>(width, height);
    ScreenDC screen;
    BitBlt(m_surface->Hdc(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
    return *m_surface;
}
