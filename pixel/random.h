// The program's one random generator: a 32-bit linear congruential state,
// 0 at program start and never seeded. Only Spray draws from it.
#pragma once

#include <cstdint>

extern uint32_t RandSeed;

// Advances the state, then gives (N * state) div 2^32: 0 .. N - 1 for N >= 1,
// 0 for N = 0.
int32_t Random(int32_t N);
