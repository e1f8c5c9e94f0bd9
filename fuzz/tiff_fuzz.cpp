#include "fuzz/exercise_input.h"

// The picture, and its metadata as the photo options read it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelvaneFuzz::ExerciseInput("tif", Data, Size);
    return 0;
}
