// The demo's series made once, before any clock starts, for the paints timed on drawing only.
#pragma once

#include <vector>

// The sine with its cosine and the spiral, and a number of walks that continue the process-wide
// stream as that many paints would draw them. The frames are numbered in the demo's order:
// 0 the sine, 1 the spiral, 2 the walk, 3 the large walk (the same walk as 2).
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

    static const int kFrames = 4;

    explicit DemoData(int walks);

    int Walks() const { return static_cast<int>(m_walks.size()); }
    Plots Frame(int frame, int walk) const;

private:
    Series m_sine, m_cosine, m_spiral;
    std::vector<Series> m_walks;
};
