// The bare GDI calls of the paint, and the mapping done beforehand.
#include "bench/paint/BareGdiFloor.h"

#include "bench/common/PixelMap.h"
#include "bench/paint/WindowDc.h"
#include "harness/Colours.h"

namespace
{
const int kInset = 4; // the panel's border

class SolidBrush
{
public:
    explicit SolidBrush(COLORREF color) : m_hBrush(CreateSolidBrush(color)) {}
    ~SolidBrush() { DeleteObject(m_hBrush); }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    HBRUSH Get() const { return m_hBrush; }

private:
    HBRUSH m_hBrush;
};
}

BareGdiFloor::BareGdiFloor(const DemoData& data, const SIZE sizes[DemoData::kFrames])
{
    for (int i = 0; i < DemoData::kFrames; ++i)
    {
        Frame& f = m_frames[i];
        f.rect = {0, 0, sizes[i].cx, sizes[i].cy};
        f.plot = {kInset, kInset, sizes[i].cx - kInset, sizes[i].cy - kInset};
        const bool hasWalk = i >= 2;
        for (int walk = 0; walk < (hasWalk ? data.Walks() : 1); ++walk)
            f.byWalk.push_back(Map(f.plot, data.Frame(i, walk)));
    }
}

std::vector<BareGdiFloor::Polyline> BareGdiFloor::Map(const RECT& plot, DemoData::Plots plots)
{
    const DemoData::Series& first = *plots.first;
    const PixelMap map(plot.left, plot.top, plot.right, plot.bottom,
                       RangeOf(first.x.data(), first.y.data(), first.Count()));
    std::vector<Polyline> lines;
    for (const DemoData::Series* s : {plots.first, plots.second})
    {
        if (s == nullptr)
            continue;
        Polyline line = {{map.X(s->x[0]), map.Y(s->y[0])}};
        for (int i = 1; i < s->Count(); ++i)
        {
            const POINT p = {map.X(s->x[i]), map.Y(s->y[i])};
            if (p.x != line.back().x || p.y != line.back().y)
                line.push_back(p);
        }
        lines.push_back(line);
    }
    return lines;
}

void BareGdiFloor::Paint(const HWND frames[DemoData::kFrames], int walk) const
{
    for (int i = 0; i < DemoData::kFrames; ++i)
    {
        const WindowDc dc(frames[i]);
        Draw(dc.Get(), i, walk);
    }
}

void BareGdiFloor::Draw(HDC hdc, int frame, int walk) const
{
    const Frame& f = m_frames[frame];
    const SolidBrush border(kFrame), area(kPlot);
    const RECT strips[] = {
        {f.rect.left, f.rect.top, f.rect.right, f.plot.top},
        {f.rect.left, f.plot.bottom, f.rect.right, f.rect.bottom},
        {f.rect.left, f.plot.top, f.plot.left, f.plot.bottom},
        {f.plot.right, f.plot.top, f.rect.right, f.plot.bottom},
    };
    for (const RECT& strip : strips)
        FillRect(hdc, &strip, border.Get());
    FillRect(hdc, &f.plot, area.Get());
    for (const Polyline& line : f.byWalk[f.byWalk.size() > 1 ? walk : 0])
    {
        MoveToEx(hdc, line[0].x, line[0].y, nullptr);
        PolylineTo(hdc, line.data() + 1, static_cast<DWORD>(line.size() - 1));
    }
}
