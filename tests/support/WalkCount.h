// Counts the random walks drawn since a reset, from the process-wide generator's stream.
#pragma once

// Each walk draws kWalkValues values (plot/DemoSeries.h). Reset reseeds the generator with 1;
// Since then reads three values (45 bits, so a false match is practically impossible) and
// returns the number of whole walks after which the stream gives them, or -1 if none up to
// limit does (leave room above the expected count, so that a fault shows as a count). Since
// consumes values: call it once per reset.
class WalkCount
{
public:
    static void Reset();
    static long long Since(long long limit);
};
