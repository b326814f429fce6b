// The walk count, by replaying the generator from seed 1.
#include "support/WalkCount.h"

#include "platform/CCrtRandom.h"
#include "plot/DemoSeries.h"

// Finds how far the process-wide stream has run by stepping a second generator from seed 1, one
// walk at a time, until its next three values match those just drawn.
void WalkCount::Reset()
{
    CrtSrand(1);
}

long long WalkCount::Since(long long limit)
{
    const int seen[3] = {CrtRand(), CrtRand(), CrtRand()};
    CCrtRandom reference;
    for (long long walks = 0; walks <= limit; ++walks)
    {
        // Looking ahead on a copy keeps the reference at the start of a walk.
        CCrtRandom probe = reference;
        if (probe.Next() == seen[0] && probe.Next() == seen[1] && probe.Next() == seen[2])
            return walks;
        for (int i = 0; i < kWalkValues; ++i)
            reference.Next();
    }
    return -1;
}
