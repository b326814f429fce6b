// The demo's series made once, before any clock starts, for the paints timed on drawing only.
#pragma once

#include "plot/DrawDemoPlots.h"

#include <vector>

// The sine with its cosine and the spiral, and a number of walks that continue the process-wide
// stream as that many paints would draw them. The frames are numbered as DemoFrame numbers them;
// both walk frames show the same walk.
class DemoData
{
public:
    struct Series
    {
        std::vector<double> x, y;
        int Count() const { return static_cast<int>(x.size()); }
    };
    // What a frame draws: the panel is fitted to `first`, which is drawn, then `second` (the
    // sine's cosine, in the sine's scale) if not null.
    struct Plots
    {
        const Series* first;
        const Series* second;
    };

    // The walks made before the clock for the paints timed on drawing only, taken in turn by
    // Grelk's, the floors' and the Cairo peer's paints alike.
    static const int kWalkPool = 64;

    explicit DemoData(int walks);

    // Whether the frame shows the walk, which changes from paint to paint.
    static bool ShowsWalk(int frame) { return frame == kWalkFrame || frame == kLargeWalkFrame; }

    int Walks() const { return static_cast<int>(m_walks.size()); }
    Plots Frame(int frame, int walk) const;

private:
    Series m_sine, m_cosine, m_spiral;
    std::vector<Series> m_walks;
};
