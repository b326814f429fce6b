// Every pixel of the client area against a surface filled with the window's colour.
#include "bench/launch/EmptyWindowCheck.h"

// Compares a screen copy with a surface of one colour. A window, when given, supplies the
// rectangle, which is remembered; a null window reuses the last one, so a caller can ask whether
// an old paint is still showing. Until a window has been located the answer is false.
bool EmptyWindowCheck::Complete(HWND hTopLevel)
{
    if (hTopLevel != nullptr)
    {
        RECT client;
        if (!GetClientRect(hTopLevel, &client) || client.right <= 0 || client.bottom <= 0)
            return false;
        POINT origin = {0, 0};
        ClientToScreen(hTopLevel, &origin);
        m_screen = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        if (!m_expected || m_expected->Width() != client.right ||
            m_expected->Height() != client.bottom)
            m_expected = std::make_unique<MemorySurface>(client.right, client.bottom, m_color);
        m_located = true;
    }
    return m_located && m_copy.Take(m_screen) == *m_expected;
}
