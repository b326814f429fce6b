// Control binding.
#include "platform/CDataExchange.h"

#include "platform/CDialog.h"

// Uses the member's own window handle as the bound mark, so repeated exchanges skip AttachControl.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.GetSafeHwnd() == nullptr)
        pDX->m_pDlgWnd->AttachControl(nIDC, rControl);
}
