/*
 * Hands each fuzzer input, taken as a colour profile, to ExerciseProfile.
 */
#include "fuzz/exercise_colour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelvaneFuzz::ExerciseProfile(std::span<const uint8_t>(Data, Size));
    return 0;
}
