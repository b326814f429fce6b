// Default handlers that hand a message back to the system.
#include "platform/CWnd.h"

#include "platform/CPaintDC.h"

void CWnd::OnPaint()
{
    CPaintDC dc(this); // begins and ends the paint, validating the update region
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    ::DefWindowProcW(m_hWnd, WM_SYSCOMMAND, nID, lParam);
}
