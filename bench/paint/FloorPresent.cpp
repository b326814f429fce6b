// SetDIBitsToDevice of the floor's buffer, frame by frame, inside a paint of the dialog.
#include "bench/paint/FloorPresent.h"

#include "harness/PaintOnce.h"
#include "platform/CClientDC.h"

#include <stdexcept>
#include <string>

FloorPresent::FloorPresent(HWND hDialog, CWnd* const frames[kDemoFrames],
                           const RECT rcFrames[kDemoFrames])
    : m_hDialog(hDialog)
{
    for (int i = 0; i < kDemoFrames; ++i)
    {
        // Show copies each frame's rows out of the floor's buffer: they must lie inside it.
        const RECT& r = rcFrames[i];
        if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom ||
            r.right > NativeFloor::kWidth || r.bottom > NativeFloor::kHeight)
            throw std::out_of_range("frame " + std::to_string(i) +
                                    " lies outside the native floor's buffer");
        m_frames[i] = frames[i];
        m_rcFrames[i] = r;
    }
}

void FloorPresent::Show(const NativeFloor& floor) const
{
    InvalidateCorner(m_hDialog, true);
    PAINTSTRUCT ps;
    BeginPaint(m_hDialog, &ps);
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const RECT& r = m_rcFrames[i];
        const int width = r.right - r.left, height = r.bottom - r.top;
        // The frame's rows of the buffer as a top-down DIB whose stride is the buffer's width.
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = NativeFloor::kWidth;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const uint32_t* rows = floor.Bits() + r.top * NativeFloor::kWidth;
        const CClientDC dc(m_frames[i]);
        SetDIBitsToDevice(dc.GetSafeHdc(), 0, 0, width, height, r.left, 0, 0, height, rows, &info,
                          DIB_RGB_COLORS);
    }
    EndPaint(m_hDialog, &ps);
}
