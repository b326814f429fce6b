// An owned GDI brush: deleted with the object, never copied.
#pragma once

#include <windows.h>

class CBrush
{
public:
    CBrush() = default;
    ~CBrush() { DeleteObject(); }
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;

    BOOL CreateSolidBrush(COLORREF color);
    BOOL DeleteObject();
    HBRUSH GetSafeHandle() const { return m_hBrush; }

private:
    HBRUSH m_hBrush = nullptr;
};
