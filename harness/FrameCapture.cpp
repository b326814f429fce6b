// Whitening and capturing client areas, and the check of what a paint leaves in a frame.
#include "harness/FrameCapture.h"

#include "app/CGrelkDlg.h"
#include "harness/Colours.h"
#include "harness/PaintOnce.h"

#include <cstdio>

namespace
{
// Appends what keeps every pixel of `area` from being `colour`, if anything does.
void RequireAll(std::string& found, const MemorySurface& s, const char* name, const RECT& area,
                COLORREF colour)
{
    const int count = s.Count(colour, area);
    const int all = (area.right - area.left) * (area.bottom - area.top);
    if (count == all)
        return;
    char text[160];
    std::snprintf(text, sizeof(text), "%s%s: %d of %d pixels 0x%06lX, (%ld, %ld) is 0x%06lX",
                  found.empty() ? "" : "; ", name, count, all, colour, area.left, area.top,
                  s.Pixel(area.left, area.top));
    found += text;
}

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

std::string EdgedPanelMismatch(const MemorySurface& s)
{
    const int w = s.Width(), h = s.Height();
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), light = GetSysColor(COLOR_3DHILIGHT);
    const struct
    {
        const char* name;
        RECT pixels;
        COLORREF colour;
    } expected[] = {
        // clang-format off
        // The edge, its lines 2 pixels short of each corner.
        {"outer top",     {2,     0,     w - 2, 1},     shadow},
        {"outer left",    {0,     2,     1,     h - 2}, shadow},
        {"outer bottom",  {2,     h - 1, w - 2, h},     light},
        {"outer right",   {w - 1, 2,     w,     h - 2}, light},
        {"inner top",     {2,     1,     w - 2, 2},     light},
        {"inner left",    {1,     2,     2,     h - 2}, light},
        {"inner bottom",  {2,     h - 2, w - 2, h - 1}, shadow},
        {"inner right",   {w - 2, 2,     w - 1, h - 2}, shadow},
        // The border inside the edge where no line reaches: its two inner rows and columns at
        // the top and left, one at the bottom and right, where a point at the largest x or the
        // smallest y lands on the plot area's right or bottom edge coordinate.
        {"border top",    {2,     2,     w - 2, 4},     kFrame},
        {"border left",   {2,     4,     4,     h - 3}, kFrame},
        {"border bottom", {2,     h - 3, w - 2, h - 2}, kFrame},
        {"border right",  {w - 3, 4,     w - 2, h - 3}, kFrame},
        // clang-format on
    };
    std::string found;
    for (const auto& part : expected)
        RequireAll(found, s, part.name, part.pixels, part.colour);
    const RECT plot = {4, 4, w - 4, h - 4};
    const int all = (w - 8) * (h - 8), blue = s.Count(kPlot, plot), black = s.Count(kBlack, plot);
    if (blue + black != all || black == 0)
        found += (found.empty() ? "" : "; ") + std::string("plot area: ") + std::to_string(blue) +
                 " plot and " + std::to_string(black) + " line pixels of " + std::to_string(all);
    return found;
}

std::string FramesNotWhollyPainted(HWND hDialog)
{
    std::string ids;
    for (int id : CGrelkDlg::kFrameIds)
    {
        const std::string mismatch = EdgedPanelMismatch(*Capture(GetDlgItem(hDialog, id)));
        if (!mismatch.empty())
            ids += (ids.empty() ? "" : " ") + std::to_string(id) + " (" + mismatch + ")";
    }
    return ids;
}

std::string FramesNotRedrawn(HWND hDialog)
{
    WhitenFrames(hDialog);
    // The dialog's paint alone, not UpdateWindow's, which would also paint a frame that holds an
    // update region of its own (an expose that Wine 10 took from the X server late, after a
    // move): what is read is what the dialog's own paint leaves, edges included.
    InvalidateCorner(hDialog, false);
    RedrawWindow(hDialog, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
    return FramesNotWhollyPainted(hDialog);
}
