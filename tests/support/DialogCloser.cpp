// The closer's hook procedure.
#include "support/DialogCloser.h"

#include <utility>

namespace
{
// A hook procedure is handed no context pointer, so OnCbt finds its closer here; one per thread,
// as the hook is.
thread_local DialogCloser* t_pCloser = nullptr;
}

DialogCloser::DialogCloser(std::function<bool(HWND)> picks) : m_picks(std::move(picks))
{
    t_pCloser = this;
    m_hHook = SetWindowsHookExW(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
}

DialogCloser::~DialogCloser()
{
    UnhookWindowsHookEx(m_hHook);
    t_pCloser = nullptr;
}

bool DialogCloser::AboutBoxes(HWND hWnd)
{
    wchar_t caption[64] = {};
    // A longer caption is cut to 63 characters, so it cannot match by its beginning alone.
    GetWindowTextW(hWnd, caption, 64);
    return lstrcmpW(caption, L"About Grelk") == 0;
}

LRESULT CALLBACK DialogCloser::OnCbt(int code, WPARAM wParam, LPARAM lParam)
{
    DialogCloser* pCloser = t_pCloser;
    const HWND hWnd = reinterpret_cast<HWND>(wParam);
    // HCBT_ACTIVATE comes before the window is activated; a picked window that activates twice is
    // counted and answered twice.
    if (code == HCBT_ACTIVATE && pCloser != nullptr && pCloser->m_picks(hWnd))
    {
        ++pCloser->m_count;
        pCloser->m_lastOwner = GetWindow(hWnd, GW_OWNER);
        GetWindowRect(hWnd, &pCloser->m_lastRect);
        const HWND hOk = GetDlgItem(hWnd, IDOK);
        if (hOk != nullptr)
            PostMessageW(hOk, BM_CLICK, 0, 0);
        else
            PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
    }
    // A nonzero result would prevent the activation, so only the next hook's answer is returned.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
