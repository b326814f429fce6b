// Reading what a window of another process says.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring Caption(HWND hWnd)
{
    wchar_t text[256] = {};
    GetWindowTextW(hWnd, text, 256);
    return text;
}

// The texts of a message box's controls, run together.
inline std::wstring BoxText(HWND hBox)
{
    std::wstring texts;
    for (HWND h = GetWindow(hBox, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
        texts += Caption(h);
    return texts;
}
