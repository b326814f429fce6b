// Solid brush creation and release.
#include "platform/CBrush.h"

// Holds at most one brush: creating another first deletes the current one, which would otherwise
// leak.
BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    DeleteObject();
    m_hBrush = ::CreateSolidBrush(color);
    return m_hBrush != nullptr;
}

BOOL CBrush::DeleteObject()
{
    if (m_hBrush == nullptr)
        return FALSE;
    const BOOL deleted = ::DeleteObject(m_hBrush);
    // Nulled so that the destructor does not delete it again.
    m_hBrush = nullptr;
    return deleted;
}
