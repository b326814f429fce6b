// A window's client-area surface, taken with GetDC and given back to the same window.
#pragma once

#include <windows.h>

class WindowDc
{
public:
    explicit WindowDc(HWND hWnd) : m_hWnd(hWnd), m_hdc(GetDC(hWnd)) {}
    ~WindowDc() { ReleaseDC(m_hWnd, m_hdc); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return m_hdc; }

private:
    HWND m_hWnd;
    HDC m_hdc;
};
