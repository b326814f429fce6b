// Typed handler signatures for message-map entries; each decodes wParam and lParam once and says
// whether the handler handled the message. A handler that may leave its message to the system
// returns bool (true: handled); one that returns nothing always handles it.
#pragma once

#include "platform/CCmdTarget.h"

namespace Crack
{
// void OnPaint(): a message that carries nothing the handler needs; always handled.
template <class T, void (T::*Handler)()>
bool Void(CCmdTarget& target, WPARAM, LPARAM, LRESULT* pResult)
{
    (static_cast<T&>(target).*Handler)();
    *pResult = 0;
    return true;
}

// For CommandEntry and NotificationEntry: the id and code are already matched by the entry.
// void OnOK(): always handled.
template <class T, void (T::*Handler)()>
bool Command(CCmdTarget& target, WPARAM, LPARAM, LRESULT* pResult)
{
    (static_cast<T&>(target).*Handler)();
    *pResult = 0;
    return true;
}

// bool OnSomeCommand(): false leaves the command to the application, then to the system.
template <class T, bool (T::*Handler)()>
bool Command(CCmdTarget& target, WPARAM, LPARAM, LRESULT* pResult)
{
    *pResult = 0;
    return (static_cast<T&>(target).*Handler)();
}

// bool OnSysCommand(UINT nID, LPARAM lParam): false leaves it to the system's own handling.
template <class T, bool (T::*Handler)(UINT, LPARAM)>
bool SysCommand(CCmdTarget& target, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = 0;
    return (static_cast<T&>(target).*Handler)(static_cast<UINT>(wParam), lParam);
}

// HCURSOR OnQueryDragIcon(): always handled.
template <class T, HCURSOR (T::*Handler)()>
bool QueryDragIcon(CCmdTarget& target, WPARAM, LPARAM, LRESULT* pResult)
{
    *pResult = reinterpret_cast<LRESULT>((static_cast<T&>(target).*Handler)());
    return true;
}
}
