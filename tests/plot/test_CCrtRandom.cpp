// The reproduced C runtime generator against the values the runtime itself gives.
#include "platform/CCrtRandom.h"

#include <gtest/gtest.h>

TEST(CCrtRandom, FirstValuesFromSeedOneMatchTheRuntime)
{
    CCrtRandom random;
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464})
        EXPECT_EQ(random.Next(), expected);
}

TEST(CCrtRandom, StateWrapsModulo2To32AndEachValueIsBits16To30)
{
    // clang-format off
    struct { unsigned seed; int first; } const cases[] = {
        // -1 mod 2^32: -214013 + 2531011 = 2316998 = 0x00235AC6, bits 16..30 = 0x23.
        {0xFFFFFFFFu, 0x23},
        // 0x80000000 * 214013 (odd) = 0x80000000 mod 2^32; + 2531011 = 0x80269EC3: bit 31 is set
        // and left out, bits 16..30 = 0x26.
        {0x80000000u, 0x26},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(CCrtRandom(c.seed).Next(), c.first) << c.seed;
}

TEST(CrtRand, ProcessStreamContinuesUntilReseeded)
{
    CrtSrand(1);
    EXPECT_EQ(CrtRand(), 41);
    EXPECT_EQ(CrtRand(), 18467);
    CrtSrand(1);
    EXPECT_EQ(CrtRand(), 41);
}
