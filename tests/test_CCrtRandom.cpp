// The reproduced C runtime generator against the values the runtime itself gives.
#include "platform/CCrtRandom.h"

#include <gtest/gtest.h>

TEST(CCrtRandom, FirstValuesFromSeedOneMatchTheRuntime)
{
    CCrtRandom random;
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464})
        EXPECT_EQ(random.Next(), expected);
}

TEST(CCrtRandom, StateWrapsModulo2To32AndValuesStayIn15Bits)
{
    // 0xFFFFFFFF is -1 mod 2^32: -214013 + 2531011 = 2316998 = 0x00235AC6, bits 16..30 = 0x23.
    CCrtRandom random(0xFFFFFFFFu);
    EXPECT_EQ(random.Next(), 0x23);
    for (int i = 0; i < 100000; ++i)
    {
        const int v = random.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST(CrtRand, ProcessStreamContinuesUntilReseeded)
{
    CrtSrand(1);
    EXPECT_EQ(CrtRand(), 41);
    EXPECT_EQ(CrtRand(), 18467);
    CrtSrand(1);
    EXPECT_EQ(CrtRand(), 41);
}
