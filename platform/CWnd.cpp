// Default handlers that hand a message back to the system.
#include "platform/CWnd.h"

#include "platform/CPaintDC.h"

void CWnd::OnPaint()
{
    CPaintDC dc(this); // begins and ends the paint, validating the update region
}

bool CWnd::OnSysCommand(UINT, LPARAM)
{
    return false; // the system's own move, minimize, close and the rest
}
