// Control binding.
#include "platform/CDataExchange.h"

#include "platform/CWnd.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.GetSafeHwnd() == nullptr)
        rControl.Attach(::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), nIDC));
}
