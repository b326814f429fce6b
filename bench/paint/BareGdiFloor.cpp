// The bare GDI calls of the paint, and the mapping done beforehand.
#include "bench/paint/BareGdiFloor.h"

#include "bench/common/PixelMap.h"
#include "platform/CBrush.h"
#include "platform/CClientDC.h"
#include "plot/CGrelkGraph.h"
#include "plot/PanelStyle.h"

// Turns every series into pixel points once, at construction, so that painting only replays stored
// points through GDI. Paint opens a surface for one frame after another and passes its HDC to
// Draw, which fills the panel first and then strokes the lines over it.
BareGdiFloor::BareGdiFloor(const DemoData& data, const SIZE sizes[kDemoFrames])
{
    using PanelStyle::kInset;
    for (int i = 0; i < kDemoFrames; ++i)
    {
        Frame& f = m_frames[i];
        f.rect = {0, 0, sizes[i].cx, sizes[i].cy};
        f.plot = {kInset, kInset, sizes[i].cx - kInset, sizes[i].cy - kInset};
        // A frame that does not show the walk is mapped once, since its lines are the same for
        // every walk.
        for (int walk = 0; walk < (DemoData::ShowsWalk(i) ? data.Walks() : 1); ++walk)
            f.byWalk.push_back(Map(f.plot, data.Frame(i, walk)));
    }
}

std::vector<BareGdiFloor::Polyline> BareGdiFloor::Map(const RECT& plot, DemoData::Plots plots)
{
    const DemoData::Series& first = *plots.first;
    // The range comes from the first series alone, and the second is mapped with it, so both share
    // one scale.
    const PixelMap map(plot.left, plot.top, plot.right, plot.bottom,
                       RangeOf(first.x.data(), first.y.data(), first.Count()));
    std::vector<Polyline> lines;
    for (const DemoData::Series* s : {plots.first, plots.second})
    {
        if (s == nullptr)
            continue;
        // Element 0 is read unconditionally, so a series must hold at least one point.
        Polyline line = {{map.X(s->x[0]), map.Y(s->y[0])}};
        for (int i = 1; i < s->Count(); ++i)
        {
            const POINT p = {map.X(s->x[i]), map.Y(s->y[i])};
            // Only the last kept point is compared: (5,5), (5,5), (6,5), (5,5) becomes (5,5),
            // (6,5), (5,5), so a line may still return to a pixel.
            if (p.x != line.back().x || p.y != line.back().y)
                line.push_back(p);
        }
        lines.push_back(line);
    }
    return lines;
}

void BareGdiFloor::Paint(CWnd* const frames[kDemoFrames], int walk) const
{
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const CClientDC dc(frames[i]);
        Draw(dc.GetSafeHdc(), i, walk);
    }
}

void BareGdiFloor::Draw(HDC hdc, int frame, int walk) const
{
    const Frame& f = m_frames[frame];
    CBrush border, area;
    border.CreateSolidBrush(CGrelkGraph::kBorderColor);
    area.CreateSolidBrush(CGrelkGraph::kPlotAreaColor);
    // The side strips span only the plot's height, so corners are not filled twice.
    const RECT strips[] = {
        {f.rect.left, f.rect.top, f.rect.right, f.plot.top},
        {f.rect.left, f.plot.bottom, f.rect.right, f.rect.bottom},
        {f.rect.left, f.plot.top, f.plot.left, f.plot.bottom},
        {f.plot.right, f.plot.top, f.rect.right, f.plot.bottom},
    };
    for (const RECT& strip : strips)
        FillRect(hdc, &strip, border.GetSafeHandle());
    FillRect(hdc, &f.plot, area.GetSafeHandle());
    // A single entry serves any `walk`; otherwise `walk` must be below the number of entries.
    for (const Polyline& line : f.byWalk[f.byWalk.size() > 1 ? walk : 0])
    {
        // PolylineTo draws from the current position, so the start is set here and left out of the
        // count.
        MoveToEx(hdc, line[0].x, line[0].y, nullptr);
        PolylineTo(hdc, line.data() + 1, static_cast<DWORD>(line.size() - 1));
    }
}
