// The floor program's first paint as the screen must show it: its client area in its class colour.
#pragma once

#include "harness/MemorySurface.h"
#include "harness/PaintCheck.h"
#include "harness/ScreenCopy.h"

#include <memory>

class EmptyWindowCheck : public PaintCheck
{
public:
    explicit EmptyWindowCheck(COLORREF color) : m_color(color) {}

    bool Complete(HWND hTopLevel) override;

private:
    COLORREF m_color;
    RECT m_screen = {};
    bool m_located = false;
    std::unique_ptr<MemorySurface> m_expected;
    ScreenCopy m_copy;
};
