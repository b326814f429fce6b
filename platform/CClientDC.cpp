// GetDC / ReleaseDC scope.
#include "platform/CClientDC.h"

#include "platform/CWnd.h"

// Holds a DC for the object's lifetime, keeping the window handle because ReleaseDC needs it too.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr)
{
    m_hDC = ::GetDC(m_hWnd);
}

CClientDC::~CClientDC()
{
    if (m_hDC != nullptr)
        ::ReleaseDC(m_hWnd, m_hDC);
}
