/*
 * libFuzzer entry point: passes each input whole to ExerciseMetadata and returns 0.
 */
#include "fuzz/exercise_metadata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelvaneFuzz::ExerciseMetadata(Data, Size);
    return 0;
}
