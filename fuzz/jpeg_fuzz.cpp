#include "fuzz/load_file_fuzz.h"

#include "pictures/jpeg/jpeg_image.h"
#include "pictures/stream.h"

// A JPEG of a few bytes may claim hundreds of megapixels, which libjpeg then
// decodes in full from nothing: a test of patience, not of the reader. Such
// inputs are left out, as the other readers' sizes are bounded by their data.
constexpr int64_t MaxDecodedPixels = int64_t(1) << 24;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    try {
        TStream Header(std::vector<uint8_t>(Data, Data + Size));
        TJPEGImage Image;
        Image.LoadFromStream(Header);
        if (int64_t(Image.Width()) * Image.Height() > MaxDecodedPixels)
            return 0;
    } catch (const EError&) {
    }
    LoadFile("jpg", Data, Size);
    return 0;
}
