// The C runtime's stream replayed from a seed, to tell how many values the code under test drew.
#pragma once

#include "platform/CCrtRandom.h"

// The value the generator seeded with `seed` yields after `drawn` values have been taken.
inline int CrtValueAfter(long long drawn, unsigned seed = 1)
{
    CCrtRandom reference(seed);
    for (long long i = 0; i < drawn; ++i)
        reference.Next();
    return reference.Next();
}
