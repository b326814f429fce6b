// Thin forwarding of the drawing calls the program uses.
#include "platform/CDC.h"

#include "platform/CBrush.h"

int CDC::FillRect(const RECT* pRect, const CBrush* pBrush)
{
    // pBrush is dereferenced here, so it must not be null.
    return ::FillRect(m_hDC, pRect, pBrush->GetSafeHandle());
}

BOOL CDC::MoveTo(int x, int y)
{
    return ::MoveToEx(m_hDC, x, y, nullptr);
}

// Starts at the current position and moves it to (x, y), so successive calls join up.
BOOL CDC::LineTo(int x, int y)
{
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    // Draws at the system's icon size, whatever hIcon's own.
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

BOOL CDC::DrawEdge(RECT* pRect, UINT nEdge, UINT nFlags)
{
    return ::DrawEdge(m_hDC, pRect, nEdge, nFlags);
}
