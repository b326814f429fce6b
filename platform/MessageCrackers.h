// Typed handler signatures for message-map entries; each decodes wParam and lParam once.
#pragma once

#include "platform/CCmdTarget.h"

namespace Crack
{
// void OnPaint(), void OnOK(): messages and commands that carry nothing the handler needs.
template <class T, void (T::*Handler)()>
LRESULT Void(CCmdTarget& target, WPARAM, LPARAM)
{
    (static_cast<T&>(target).*Handler)();
    return 0;
}

// void OnSysCommand(UINT nID, LPARAM lParam)
template <class T, void (T::*Handler)(UINT, LPARAM)>
LRESULT SysCommand(CCmdTarget& target, WPARAM wParam, LPARAM lParam)
{
    (static_cast<T&>(target).*Handler)(static_cast<UINT>(wParam), lParam);
    return 0;
}

// HCURSOR OnQueryDragIcon()
template <class T, HCURSOR (T::*Handler)()>
LRESULT QueryDragIcon(CCmdTarget& target, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>((static_cast<T&>(target).*Handler)());
}
}
