// Message-map lookup, most derived class first.
#include "platform/CCmdTarget.h"

namespace
{
// Points the target's declined flag at one handler call's own, and back to the enclosing call's
// (a handler may cause nested messages) when the call returns or throws.
class CallScope
{
public:
    CallScope(bool*& slot, bool* pDeclined) : m_slot(slot), m_pOuter(slot) { slot = pDeclined; }
    ~CallScope() { m_slot = m_pOuter; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    bool*& m_slot;
    bool* m_pOuter;
};
}

bool CCmdTarget::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    for (const MessageMap* pMap = GetMessageMap(); pMap != nullptr; pMap = pMap->pBase)
    {
        for (std::size_t i = 0; i < pMap->count; ++i)
        {
            const MessageMapEntry& entry = pMap->pEntries[i];
            if (entry.message == message && (message != WM_COMMAND || entry.id == LOWORD(wParam)))
            {
                bool declined = false;
                CallScope scope(m_pDeclined, &declined);
                *pResult = entry.thunk(*this, wParam, lParam);
                return !declined;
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

void CCmdTarget::DeclineMessage()
{
    if (m_pDeclined != nullptr)
        *m_pDeclined = true;
}
