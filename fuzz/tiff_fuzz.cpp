#include "fuzz/exercise_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelvaneFuzz::ExerciseInput("tif", Data, Size);
    return 0;
}
