// String-table loading.
#include "platform/CString.h"

BOOL CString::LoadString(UINT nID)
{
    // A buffer length of 0 returns a pointer to the resource text itself, with its length.
    const wchar_t* pText = nullptr;
    const int length =
        ::LoadStringW(GetModuleHandleW(nullptr), nID, reinterpret_cast<LPWSTR>(&pText), 0);
    m_text.assign(length > 0 ? pText : L"", length > 0 ? length : 0);
    return length > 0;
}
