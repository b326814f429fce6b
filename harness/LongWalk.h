// The demo's walk made any length, from a generator of its own: the long walks of the tests and
// of the bench's scaling rows (Grelk's and the Cairo peer's).
#pragma once

#include "platform/CCrtRandom.h"
#include "plot/DemoSeries.h"

#include <vector>

// `count` samples of MakeWalk, from a generator seeded as the C runtime starts (the process-wide
// stream is left alone): the same walk for the same count in every process.
inline void MakeLongWalk(int count, std::vector<double>& x, std::vector<double>& y)
{
    x.resize(count);
    y.resize(count);
    CCrtRandom random;
    MakeWalk([&random] { return random.Next(); }, x.data(), y.data(), count);
}
