#include "pixel/random.h"

uint32_t RandSeed = 0;

int32_t Random(int32_t N)
{
    return RandomFrom(RandSeed, N);
}

TRandomJump RandomJumpOver(uint64_t Draws)
{
    // Square-and-multiply on affine maps: Step is the map of 2^k draws, and
    // each set bit of Draws adds it to the result. Maps of draws commute, so
    // the order in which they are joined does not matter.
    TRandomJump Result;
    TRandomJump Step{134775813u, 1u};
    for (; Draws != 0; Draws >>= 1) {
        if (Draws & 1)
            Result =
                TRandomJump{Result.Multiplier * Step.Multiplier, Result.Increment * Step.Multiplier + Step.Increment};
        Step = TRandomJump{Step.Multiplier * Step.Multiplier, Step.Increment * Step.Multiplier + Step.Increment};
    }
    return Result;
}
