// A visible top-level window holding four etched frames of the main dialog's pixel sizes.
#pragma once

#include "platform/CStatic.h"

class FrameWindows
{
public:
    // Client sizes of the frames as the dialog lays them out with Tahoma's 6 x 13 base units.
    static const int kSmallWidth = 432, kSineHeight = 176, kSmallHeight = 185;
    static const int kLargeWidth = 702, kLargeHeight = 566;

    FrameWindows();
    ~FrameWindows();
    FrameWindows(const FrameWindows&) = delete;
    FrameWindows& operator=(const FrameWindows&) = delete;

    CStatic sine;
    CStatic spiral;
    CStatic walk;
    CStatic walkLarge;

private:
    HWND m_hWnd;
};
