// The demo's series computed by the program's own functions, ahead of the timed drawing.
#include "harness/DemoData.h"

#include "plot/DemoSeries.h"

namespace
{
DemoData::Series Samples()
{
    return {std::vector<double>(kDemoSamples), std::vector<double>(kDemoSamples)};
}
}

DemoData::DemoData(int walks)
    : m_sine(Samples()), m_cosine(Samples()), m_spiral(Samples()), m_walks(walks, Samples())
{
    MakeSineSeries(m_sine.x.data(), m_sine.y.data(), m_cosine.x.data(), m_cosine.y.data());
    MakeSpiralSeries(m_spiral.x.data(), m_spiral.y.data());
    // Each walk takes up the stream where the one before left it, so the order of this loop
    // decides which paint a walk matches.
    for (Series& walk : m_walks)
        MakeWalkSeries(walk.x.data(), walk.y.data());
}

// The pointers lead into this object and must not outlive it; `walk` is not checked, and is
// ignored outside the walk frames.
DemoData::Plots DemoData::Frame(int frame, int walk) const
{
    if (ShowsWalk(frame))
        return {&m_walks[walk], nullptr};
    return frame == kSineFrame ? Plots{&m_sine, &m_cosine} : Plots{&m_spiral, nullptr};
}
