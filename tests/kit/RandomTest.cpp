/*
 * Pins the generator to fixed sequences and to 32-bit wraparound; the state is shared by static
 * calls, so both tests end by seeding 1.
 */
#include "platform/surface/CRandom.h"

#include <gtest/gtest.h>

// The game's look depends on this exact sequence (the classic Windows runtime rand()).
TEST(Random, SequenceFromStateOneAndFromSeedZero)
{
    CRandom::Seed(1);
    const int anFromOne[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int n : anFromOne)
    {
        EXPECT_EQ(CRandom::Rand(), n);
    }
    CRandom::Seed(0);
    const int anFromZero[] = {38, 7719, 21238, 2437, 8855, 11797};
    for (int n : anFromZero)
    {
        EXPECT_EQ(CRandom::Rand(), n);
    }
    CRandom::Seed(1);
}

TEST(Random, StateWrapsModulo2To32)
{
    // The product wraps to -214013; adding 2531011 gives 2316998, whose upper half is 35.
    CRandom::Seed(0xFFFFFFFFu);
    EXPECT_EQ(CRandom::Rand(),
              static_cast<int>(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 32767u));
    CRandom::Seed(1);
}
