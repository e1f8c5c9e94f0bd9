#include <webp/decode.h>

#include "fuzz/exercise_input.h"

// Decoding a WebP picture costs memory for its whole size before its data is
// read (the lossless decoder's picture, an animation's canvas, which is
// cleared whole), and a few bytes can claim 16383x16383 pixels. Such inputs
// test the memory limit, not the reader, and slow fuzzing to a crawl; the
// bounded-cost tests hold large claims to their cost, and the runs go to
// small pictures, where every path of the reader is as reachable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    int Width = 0;
    int Height = 0;
    if (WebPGetInfo(Data, Size, &Width, &Height) && int64_t(Width) * Height > KelvaneFuzz::MaxConvertedPixels)
        return 0;
    KelvaneFuzz::ExerciseInput("webp", Data, Size);
    return 0;
}
