// The walks of the scaling rows: the demo's walk made longer, for Grelk's bench and the Cairo peer.
#pragma once

#include "platform/CCrtRandom.h"

#include <vector>

// `count` samples from (0, 0), each adding Next() % 3 - 1 to x, then another to y, from a
// generator of its own seeded as the C runtime starts (the process-wide stream is left alone).
inline void MakeLongWalk(int count, std::vector<double>& x, std::vector<double>& y)
{
    x.resize(count);
    y.resize(count);
    CCrtRandom random;
    double px = 0, py = 0;
    for (int i = 0; i < count; ++i)
    {
        px += random.Next() % 3 - 1;
        py += random.Next() % 3 - 1;
        x[i] = px;
        y[i] = py;
    }
}
