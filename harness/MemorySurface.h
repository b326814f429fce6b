// A 32-bit off-screen GDI surface whose pixels the tests read back directly.
#pragma once

#include "harness/Colours.h"
#include "platform/CDC.h"

#include <windows.h>

class MemorySurface
{
public:
    MemorySurface(int width, int height, COLORREF background = kWhite);
    ~MemorySurface();
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    CDC& Dc() { return m_dc; }
    HDC Hdc() const { return m_dc.GetSafeHdc(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The pixel as a COLORREF (0x00BBGGRR), like GetPixel.
    COLORREF Pixel(int x, int y) const;
    // Pixels of the given colour inside left <= x < right, top <= y < bottom.
    int Count(COLORREF color, const RECT& area) const;
    // Copies the client area of a window (as its GetDC sees it) into this surface at (0, 0).
    void CopyFrom(HWND hWnd);
    // The same through the screen, for a window of another process (whose own DC reads nothing
    // under Wine); what covers the window on screen is copied too.
    void CopyFromScreen(HWND hWnd);
    // The same size, and every pixel the same colour (the reserved high byte left out).
    bool operator==(const MemorySurface& other) const;

private:
    int m_width;
    int m_height;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    const DWORD* m_pBits = nullptr;
    CDC m_dc;
};

// Where the surface's DC would start its next LineTo.
POINT CurrentPosition(const MemorySurface& surface);
