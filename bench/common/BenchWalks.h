// The walks the benchmarks draw, Grelk's and the Cairo peer's alike: the demo's walks for the
// paints timed on drawing only, and the scaling rows' long walks.
#pragma once

// The demo's walks made before the clock for the paints timed on drawing only, taken in turn.
constexpr int kWalkPool = 64;

// The scaling rows' walk lengths, in samples.
constexpr int kScalingCounts[] = {1000, 10000, 100000, 1000000};

// How often one sample draws a walk of `count` samples: as often as makes about 1e5 segments.
constexpr int ScalingRepeats(int count)
{
    return count >= 100000 ? 1 : 100000 / count;
}

// The segments one sample draws: ScalingRepeats(count) walks of count - 1 segments each.
constexpr double ScalingSegments(int count)
{
    return static_cast<double>(ScalingRepeats(count)) * (count - 1);
}
