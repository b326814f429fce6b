// The frames' places and the panel's plot area and colours, as log notes.
#include "bench/paint/NoteFrames.h"

#include "harness/MemorySurface.h"
#include "plot/CGrelkGraph.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace
{
const int kCorner = 32;

std::string PlaceText(const RECT& r)
{
    return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + " at (" +
           std::to_string(r.left) + "," + std::to_string(r.top) + ")";
}

std::string ColourText(COLORREF colour)
{
    char text[8];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}
}

void NoteFrames(SampleLog& log, const HWND frames[], const RECT inDialog[], int count)
{
    std::string order;
    COLORREF border = CLR_INVALID, plot = CLR_INVALID;
    for (int i = 0; i < count; ++i)
    {
        const std::string id = std::to_string(GetDlgCtrlID(frames[i]));
        order += (i == 0 ? "" : " ") + id;
        const RECT& frame = inDialog[i];
        // The panel's corner holds both colours: the border at (0, 0), the plot area from its
        // own corner on. A small surface, which clips the rest, keeps the bench's memory
        // figures clear of it.
        MemorySurface corner(kCorner, kCorner);
        const CGrelkGraph panel(&corner.Dc(),
                                CRect(0, 0, frame.right - frame.left, frame.bottom - frame.top));
        const CRect& area = panel.GetPlotRect();
        if (area.left >= kCorner || area.top >= kCorner)
            throw std::runtime_error("the plot area starts beyond the panel's corner");
        border = corner.Pixel(0, 0);
        plot = corner.Pixel(area.left, area.top);
        const RECT areaInDialog = {frame.left + area.left, frame.top + area.top,
                                   frame.left + area.right, frame.top + area.bottom};
        log.Note("frame." + id, PlaceText(frame));
        log.Note("plot." + id, PlaceText(areaInDialog));
    }
    log.Note("frames", order);
    log.Note("panel.border", ColourText(border));
    log.Note("panel.plot", ColourText(plot));
}
