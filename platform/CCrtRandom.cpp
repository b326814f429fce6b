// The process-wide instance of the C runtime's generator.
#include "platform/CCrtRandom.h"

static CCrtRandom& ProcessRandom()
{
    static CCrtRandom random; // the runtime's own state: one per process, seed 1
    return random;
}

int CrtRand()
{
    return ProcessRandom().Next();
}

void CrtSrand(unsigned seed)
{
    ProcessRandom() = CCrtRandom(seed);
}
