// The demo's series made once and handed out frame by frame: for the paints the bench times on
// drawing only, and for the pixels the check of a first paint expects.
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

    explicit DemoData(int walks);

    // Whether the frame shows the walk, which changes from paint to paint.
    static bool ShowsWalk(int frame) { return frame == kWalkFrame || frame == kLargeWalkFrame; }

    int Walks() const { return static_cast<int>(m_walks.size()); }
    Plots Frame(int frame, int walk) const;

private:
    Series m_sine, m_cosine, m_spiral;
    std::vector<Series> m_walks;
};
