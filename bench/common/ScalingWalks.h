// The walks of the scaling rows, Grelk's and the Cairo peer's alike.
#pragma once

// The walks' lengths, in samples.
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
