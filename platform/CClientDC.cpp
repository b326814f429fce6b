// GetDC / ReleaseDC scope.
#include "platform/CClientDC.h"

#include "platform/CWnd.h"

CClientDC::CClientDC(CWnd* pWnd) : CDC(::GetDC(pWnd->GetSafeHwnd())), m_hWnd(pWnd->GetSafeHwnd())
{
}

CClientDC::~CClientDC()
{
    if (m_hDC != nullptr)
        ::ReleaseDC(m_hWnd, m_hDC);
}
