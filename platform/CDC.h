// A drawing surface over a device context that it borrows; the owner releases the handle.
#pragma once

#include <windows.h>

class CBrush;

class CDC
{
public:
    explicit CDC(HDC hDC = nullptr) : m_hDC(hDC) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }

    int FillRect(const RECT* pRect, const CBrush* pBrush);
    BOOL MoveTo(int x, int y);
    BOOL LineTo(int x, int y); // GDI leaves the end pixel undrawn
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawEdge(RECT* pRect, UINT nEdge, UINT nFlags); // BF_ADJUST changes *pRect

protected:
    HDC m_hDC;
};
