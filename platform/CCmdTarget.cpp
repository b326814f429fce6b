// Message-map lookup, most derived class first.
#include "platform/CCmdTarget.h"

namespace
{
bool Takes(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (entry.message != message)
        return false;
    if (message != WM_COMMAND)
        return entry.kind == EntryKind::kMessage;
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (entry.kind)
    {
    case EntryKind::kCommand:
        // Code 1 from a control (lParam its window) is that control's own notification, such as
        // a list box's LBN_SELCHANGE; only without a control is it an accelerator.
        return entry.id == id && (code == 0 || (code == 1 && lParam == 0));
    case EntryKind::kNotification:
        return entry.id == id && entry.code == code;
    case EntryKind::kMessage:
        break;
    }
    return false;
}
}

bool CCmdTarget::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    for (const MessageMap* pMap = GetMessageMap(); pMap != nullptr; pMap = pMap->pBase)
    {
        for (std::size_t i = 0; i < pMap->count; ++i)
        {
            const MessageMapEntry& entry = pMap->pEntries[i];
            if (Takes(entry, message, wParam, lParam))
                return entry.thunk(*this, wParam, lParam, pResult);
        }
    }
    return false;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    static const MessageMap map = {nullptr, nullptr, 0};
    return &map;
}
