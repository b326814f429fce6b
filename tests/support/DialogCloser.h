// Closes dialogs as they open on this thread, as a user would, and counts them.
#pragma once

#include <windows.h>

#include <functional>

// While alive, a WH_CBT hook on this thread answers each window that activates and that `picks`
// chooses: presses its OK button, or sends it IDCANCEL (Esc) if it has none. Posted, so that the
// dialog handles it in its own loop. One closer at a time on a thread.
class DialogCloser
{
public:
    explicit DialogCloser(std::function<bool(HWND)> picks);
    ~DialogCloser();
    DialogCloser(const DialogCloser&) = delete;
    DialogCloser& operator=(const DialogCloser&) = delete;

    // Picks the program's About boxes, by their caption.
    static bool AboutBoxes(HWND hWnd);

    int Count() const { return m_count; }
    HWND LastOwner() const { return m_lastOwner; } // the owner of the last dialog closed
    RECT LastRect() const { return m_lastRect; }   // its window rectangle as it was shown

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);

    std::function<bool(HWND)> m_picks;
    HHOOK m_hHook;
    int m_count = 0;
    HWND m_lastOwner = nullptr;
    RECT m_lastRect = {};
};
