#include <gtest/gtest.h>

#include "pixel/random.h"

TEST(Random, FirstDrawsFromStateZero)
{
    RandSeed = 0;
    const int32_t Want[] = {0, 3, 86, 20, 27, 67};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Random(100), Want[i]) << "draw " << i;
        if (i == 0) {
            EXPECT_EQ(RandSeed, 1u);
        }
    }
}

TEST(Random, ZeroGivesZeroAndStillAdvances)
{
    RandSeed = 0;
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(RandSeed, 1u);
}
