// Message-map lookup, most derived class first.
#include "platform/CCmdTarget.h"

bool CCmdTarget::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    for (const MessageMap* pMap = GetMessageMap(); pMap != nullptr; pMap = pMap->pBase)
    {
        for (std::size_t i = 0; i < pMap->count; ++i)
        {
            const MessageMapEntry& entry = pMap->pEntries[i];
            if (entry.message == message && (message != WM_COMMAND || entry.id == LOWORD(wParam)))
            {
                *pResult = entry.thunk(*this, wParam, lParam);
                return true;
            }
        }
    }
    return false;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    static const MessageMap map = {nullptr, nullptr, 0};
    return &map;
}
