// The program's one random generator: a 32-bit linear congruential state,
// 0 at program start and never seeded. Only Spray draws from it.
#pragma once

#include <cstdint>

extern uint32_t RandSeed;

// One draw from State: advances it, then gives (N * state) div 2^32:
// 0 .. N - 1 for N >= 1, 0 for N = 0.
inline int32_t RandomFrom(uint32_t& State, int32_t N)
{
    State = State * 134775813u + 1u;
    return int32_t((uint64_t(uint32_t(N)) * State) >> 32);
}

// A draw from the program's generator.
int32_t Random(int32_t N);

// What a run of draws does to a state: every draw is the same affine map
// modulo 2^32, so any number of them is one such map, found in as many
// steps as the count has bits. This lets a pass start its draws where the
// draws before it would have left the generator, without making them.
struct TRandomJump {
    uint32_t Multiplier = 1;
    uint32_t Increment = 0;

    uint32_t operator()(uint32_t State) const { return State * Multiplier + Increment; }
};

// The map of Draws draws.
TRandomJump RandomJumpOver(uint64_t Draws);
