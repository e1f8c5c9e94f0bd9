#include "fuzz/exercise_format_metadata.h"
#include "fuzz/exercise_input.h"
#include "pictures/tiff/tiff_metadata.h"

// The picture, and its metadata as the photo options read it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelvaneFuzz::ExerciseInput("tif", Data, Size);
    KelvaneFuzz::ExerciseFormatMetadata(ReadTiffMetadata, false, Data, Size);
    return 0;
}
