// BeginPaint / EndPaint scope.
#include "platform/CPaintDC.h"

#include "platform/CWnd.h"

// Brackets one paint by the object's lifetime; pWnd is dereferenced, so it must not be null.
CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd->GetSafeHwnd())
{
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
}
