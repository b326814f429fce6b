// A rectangle of the screen copied into a memory surface: what the user sees, whichever process drew it.
#pragma once

#include "harness/MemorySurface.h"

#include <windows.h>

#include <memory>

class ScreenCopy
{
public:
    ScreenCopy() = default;
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;

    // Copies `area` (screen coordinates) into the surface, reused while the size stays the same.
    // Under Wine this reads the X server's pixels: another process's window DC reads nothing.
    const MemorySurface& Take(const RECT& area);

private:
    std::unique_ptr<MemorySurface> m_surface;
};
