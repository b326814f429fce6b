// Waiting, from another process, until a window's thread has handled what was posted to it.
#pragma once

#include "harness/Bounds.h"

#include <windows.h>

#include <string>

// Invalidates a corner of the window and waits until its thread has painted it and come back to
// a message loop. A thread takes a paint only once no posted message waits for it, so whatever
// was posted to the window before the call has then been handled, and a window that handling
// opened (a message box) is up. Returns "" then, or the condition that never came.
inline std::string WaitForPostedWork(HWND hWnd, DWORD timeoutMs = kPaintBoundMs)
{
    const std::string closed = "the window closed (it was hidden or destroyed) before it painted";
    const RECT corner = {0, 0, 1, 1};
    if (!IsWindowVisible(hWnd) || !InvalidateRect(hWnd, &corner, FALSE))
        return closed;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (; GetUpdateRect(hWnd, nullptr, FALSE); Sleep(10))
    {
        if (!IsWindowVisible(hWnd))
            return closed;
        if (GetTickCount64() >= deadline)
            return "the window did not paint within " + std::to_string(timeoutMs) + " ms";
    }
    // Its paint has begun (or hiding it emptied its update region); a sent message is answered
    // once the paint's handler has returned to a message loop, its own or that of a window it
    // opened.
    const ULONGLONG now = GetTickCount64();
    const UINT left = now < deadline ? static_cast<UINT>(deadline - now) : 1;
    DWORD_PTR ignored = 0;
    const bool answered =
        SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, left, &ignored) != 0;
    if (!IsWindowVisible(hWnd))
        return closed;
    if (!answered)
        return "the window's thread did not return to a message loop within " +
               std::to_string(timeoutMs) + " ms";
    return "";
}
