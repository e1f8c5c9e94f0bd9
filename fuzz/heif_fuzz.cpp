#include "fuzz/exercise_input.h"

// HEIC and AVIF both go through the one HEIF reader; the fuzzer's inputs
// start from both kinds of file. Their metadata is read too, as the photo
// options read it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelvaneFuzz::ExerciseInput("heic", Data, Size);
    return 0;
}
