// The GDI work of Grelk's paint without Grelk's panel: the same GDI calls, made directly, with
// every point mapped to pixels before the clock starts.
#pragma once

#include "harness/DemoData.h"
#include "platform/CWnd.h"

#include <windows.h>

#include <vector>

// Per frame: GetDC, the panel's two brushes, its five fills (four border strips and the plot
// area, as the panel fills them), MoveToEx and one PolylineTo a series of the points the panel
// would pass (a point equal to the one before left out), the brushes deleted, ReleaseDC. What
// it leaves out is ours: CGrelkGraph's objects, the pen check, AutoScale and the mapping. The
// surface and the brushes are the framework's scopes (CClientDC, CBrush), each the one call it
// wraps.
class BareGdiFloor
{
public:
    // `sizes` are the frames' client sizes, in the demo's order; every series of every walk of
    // `data` is mapped here.
    BareGdiFloor(const DemoData& data, const SIZE sizes[kDemoFrames]);

    // The four frames through their own surfaces, with walk `walk`.
    void Paint(CWnd* const frames[kDemoFrames], int walk) const;
    // One frame's panel and lines on `hdc`, the frame's top-left corner at (0, 0).
    void Draw(HDC hdc, int frame, int walk) const;

private:
    using Polyline = std::vector<POINT>; // the start, then the points PolylineTo draws to
    struct Frame
    {
        RECT rect, plot;
        std::vector<std::vector<Polyline>> byWalk; // one entry for a frame without the walk
    };

    static std::vector<Polyline> Map(const RECT& plot, DemoData::Plots plots);

    Frame m_frames[kDemoFrames];
};
