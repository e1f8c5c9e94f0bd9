// LoadPictureFile on bytes held in memory, for the fuzzers: the bytes are
// read as a file with the given extension would be, by the same graphic
// classes and with the same fall-back to JPEG, but no file is written or
// read, so fuzzing leaves nothing behind in the temporary folder.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pictures/jpeg/jpeg_image.h"
#include "pictures/picture.h"
#include "pictures/picture_formats.h"
#include "pictures/stream.h"

namespace KelvaneFuzz {

// Extension: one the picture-format list reads ("bmp", "pcx", "jpg").
inline std::vector<std::string> LoadPictureBytes(TPicture& Picture, const std::string& Extension,
                                                 std::span<const uint8_t> Data)
{
    const TFileFormat* Format = PictureFormats().Find(Extension);
    if (!Format || !Format->Create)
        std::abort();
    std::unique_ptr<TGraphic> Fresh = Format->Create();
    TStream Stream(std::vector<uint8_t>(Data.begin(), Data.end()));
    Fresh->LoadFromStream(Stream);
    Picture.SetGraphic(std::move(Fresh));
    if (!Picture.Bitmap().Empty())
        return {};
    // Nothing readable by the extension's class: the bytes as JPEG data.
    Picture.Icon();
    TJPEGImage Jpeg;
    TStream Again(std::vector<uint8_t>(Data.begin(), Data.end()));
    Jpeg.LoadFromStream(Again);
    TBitmap Decoded = Jpeg.TakeBitmap();
    Picture.Bitmap() = std::move(Decoded);
    return Jpeg.Warnings();
}

}  // namespace KelvaneFuzz
