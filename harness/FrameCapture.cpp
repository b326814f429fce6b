// Whitening and capturing client areas.
#include "harness/FrameCapture.h"

#include "app/CGrelkDlg.h"
#include "harness/Colours.h"
#include "harness/PaintOnce.h"

namespace
{
RECT ClientRect(HWND hWnd)
{
    RECT rect = {};
    GetClientRect(hWnd, &rect);
    return rect;
}

std::unique_ptr<MemorySurface> SurfaceOfClientSize(HWND hWnd)
{
    const RECT rect = ClientRect(hWnd);
    return std::make_unique<MemorySurface>(rect.right, rect.bottom);
}
}

void Whiten(HWND hWnd)
{
    const RECT rect = ClientRect(hWnd);
    HDC hDC = GetDC(hWnd);
    FillRect(hDC, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(hWnd, hDC);
}

void WhitenFrames(HWND hDialog)
{
    for (int id : CGrelkDlg::kFrameIds)
        Whiten(GetDlgItem(hDialog, id));
}

std::unique_ptr<MemorySurface> Capture(HWND hWnd)
{
    auto surface = SurfaceOfClientSize(hWnd);
    surface->CopyFrom(hWnd);
    return surface;
}

std::unique_ptr<MemorySurface> CaptureFromScreen(HWND hWnd)
{
    auto surface = SurfaceOfClientSize(hWnd);
    surface->CopyFromScreen(hWnd);
    return surface;
}

std::string FramesNotWhollyPainted(HWND hDialog)
{
    std::string ids;
    for (int id : CGrelkDlg::kFrameIds)
    {
        const auto s = Capture(GetDlgItem(hDialog, id));
        const int w = s->Width(), h = s->Height();
        if (s->Count(kWhite, {0, 0, w, h}) != 0 || s->Pixel(0, 0) != kFrame ||
            s->Pixel(w - 1, h - 1) != kFrame)
            ids += (ids.empty() ? "" : " ") + std::to_string(id);
    }
    return ids;
}

std::string FramesNotRedrawn(HWND hDialog)
{
    WhitenFrames(hDialog);
    // The dialog's paint alone, not UpdateWindow's: a frame that holds an update region of its
    // own (an expose that Wine 10 took from the X server late, after a move) would paint its
    // etched edge over the plot's border right after it. It paints at the next message loop.
    InvalidateCorner(hDialog, false);
    RedrawWindow(hDialog, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
    return FramesNotWhollyPainted(hDialog);
}
