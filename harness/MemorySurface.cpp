// Off-screen DIB section with direct pixel access.
#include "harness/MemorySurface.h"

#include "platform/CClientDC.h"

#include <cstddef>

// Keeps a 32-bit bitmap selected into a memory DC, so that GDI draws into the same memory that the
// pixel reads and the comparison go through directly. GDI may hold drawing calls back in a batch,
// so those reads flush it first. The two copies fill the bitmap from a window's DC or from the
// screen.
MemorySurface::MemorySurface(int width, int height, COLORREF background)
    : m_width(width), m_height(height), m_dc(CreateCompatibleDC(nullptr))
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    m_hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_pBits = static_cast<const DWORD*>(pBits);
    m_hOldBitmap = SelectObject(Hdc(), m_hBitmap);

    HBRUSH hBrush = CreateSolidBrush(background);
    RECT all = {0, 0, width, height};
    FillRect(Hdc(), &all, hBrush);
    DeleteObject(hBrush);
}

MemorySurface::~MemorySurface()
{
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(Hdc(), m_hOldBitmap);
    DeleteObject(m_hBitmap);
    DeleteDC(Hdc());
}

COLORREF MemorySurface::Pixel(int x, int y) const
{
    // Count relies on this: the part of an area outside the surface matches no colour.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    GdiFlush();
    // Rows of 32-bit pixels have no padding: on a surface 10 wide, (3, 2) is element 23.
    const DWORD rgb = m_pBits[y * m_width + x]; // a DIB stores 0x00RRGGBB
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int MemorySurface::Count(COLORREF color, const RECT& area) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += Pixel(x, y) == color;
    return count;
}

void MemorySurface::CopyFrom(HWND hWnd)
{
    HDC hWindowDC = GetDC(hWnd);
    BitBlt(Hdc(), 0, 0, m_width, m_height, hWindowDC, 0, 0, SRCCOPY);
    ReleaseDC(hWnd, hWindowDC);
}

void MemorySurface::CopyFromScreen(HWND hWnd)
{
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    const CClientDC screen(nullptr);
    // Taken at the client area's place on the screen, so a window lying over it is copied too.
    BitBlt(Hdc(), 0, 0, m_width, m_height, screen.GetSafeHdc(), origin.x, origin.y, SRCCOPY);
}

POINT CurrentPosition(const MemorySurface& surface)
{
    POINT p = {};
    GetCurrentPositionEx(surface.Hdc(), &p);
    return p;
}

bool MemorySurface::operator==(const MemorySurface& other) const
{
    if (m_width != other.m_width || m_height != other.m_height)
        return false;
    GdiFlush();
    // The colours only: the high byte of a 32-bit BI_RGB pixel is reserved, and a copy from the
    // screen fills it with 0xFF under Wine 10 (with 0 under Wine 8).
    const size_t pixels = static_cast<size_t>(m_width) * m_height;
    // XOR leaves the bits that differ: 0xFF112233 against 0x00112233 gives 0xFF000000, which the
    // mask clears, so they count as equal.
    for (size_t i = 0; i < pixels; ++i)
        if (((m_pBits[i] ^ other.m_pBits[i]) & 0x00FFFFFF) != 0)
            return false;
    return true;
}
