// A window handle that the object borrows: it neither creates nor destroys the window.
#pragma once

#include "platform/CCmdTarget.h"
#include "platform/CMenu.h"

class CWnd : public CCmdTarget
{
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    void Attach(HWND hWnd) { m_hWnd = hWnd; }
    void Detach() { m_hWnd = nullptr; }

    void GetClientRect(RECT* pRect) const { ::GetClientRect(m_hWnd, pRect); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    HICON SetIcon(HICON hIcon, BOOL bBigIcon)
    {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                                   reinterpret_cast<LPARAM>(hIcon)));
    }
    CMenu GetSystemMenu(BOOL bRevert) const { return CMenu(::GetSystemMenu(m_hWnd, bRevert)); }

protected:
    // The system's own handling, for handlers that extend rather than replace it.
    void OnPaint();
    bool OnSysCommand(UINT nID, LPARAM lParam); // false: not handled, the system's own

private:
    HWND m_hWnd = nullptr;
};
