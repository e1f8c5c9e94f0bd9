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

// A jump over n draws lands where n draws do: 0 and 1, counts around powers
// of two, a 12-megapixel spray's 36 million, and the full period of 2^32
// draws, after which every state comes back.
TEST(Random, JumpEqualsThatManyDraws)
{
    const uint64_t Counts[] = {0, 1, 2, 3, 255, 256, 257, 65537, 36000000};
    for (uint32_t Start : {0u, 1u, 0x9E3779B9u, 0xFFFFFFFFu}) {
        uint32_t State = Start;
        uint64_t Drawn = 0;
        for (uint64_t Count : Counts) {
            for (; Drawn < Count; ++Drawn)
                RandomFrom(State, 7);
            EXPECT_EQ(RandomJumpOver(Count)(Start), State) << Count << " draws from " << Start;
        }
        EXPECT_EQ(RandomJumpOver(uint64_t(1) << 32)(Start), Start);
        EXPECT_EQ(RandomJumpOver((uint64_t(1) << 32) + 3)(Start), RandomJumpOver(3)(Start));
    }
}

TEST(Random, DrawFromALocalStateIsTheGeneratorsDraw)
{
    RandSeed = 12345;
    uint32_t State = 12345;
    for (int32_t N : {0, 1, 2, 99, 198, 1 << 30})
        EXPECT_EQ(RandomFrom(State, N), Random(N)) << N;
    EXPECT_EQ(State, RandSeed);
}
