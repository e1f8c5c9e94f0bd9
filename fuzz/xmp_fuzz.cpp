/*
 * libFuzzer entry point: views each input as a byte span for ExerciseXmp and returns 0.
 */
#include "fuzz/exercise_xmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelvaneFuzz::ExerciseXmp(std::span<const uint8_t>(Data, Size));
    return 0;
}
