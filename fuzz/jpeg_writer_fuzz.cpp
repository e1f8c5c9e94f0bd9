/*
 * libFuzzer entry point: passes each input whole to ExerciseJpegWriter and returns 0.
 */
#include "fuzz/exercise_jpeg_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelvaneFuzz::ExerciseJpegWriter(Data, Size);
    return 0;
}
