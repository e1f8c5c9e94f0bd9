// What the fuzzer of a format with a metadata reader of its own (PNG, WebP)
// does with one input besides loading it, and what the test suite does again
// with every input kept and with the corpus: the input's metadata is read by
// the format's reader, each part within what a JPEG result can hold, the EXIF
// block with its JPEG header; the block and the profile then go where the
// metadata fuzzer takes a JPEG file's. Bad data raises nothing; nothing may
// crash, leak or hang.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/exercise_metadata.h"
#include "fuzz/require.h"
#include "pictures/picture_formats.h"

namespace KelvaneFuzz {

inline void ExerciseFormatMetadata(const std::string& Extension, const uint8_t* Data, size_t Size)
{
    const TFileFormat* Format = PictureFormats().Find(Extension);
    if (!Format || !Format->ReadMetadata)
        return;
    const TPictureMetadata Read = Format->ReadMetadata({Data, Size}, nullptr);
    constexpr std::string_view ExifHeader{"Exif\0\0", 6};
    Require(Read.Exif.size() <= MaxExifBytes && Read.Icc.size() <= MaxIccBytes &&
            Read.Xmp.size() <= MaxExtendedXmpBytes);
    Require(Read.Exif.empty() || (Read.Exif.size() >= ExifHeader.size() &&
                                  std::equal(ExifHeader.begin(), ExifHeader.end(), Read.Exif.begin())));
    for (const std::vector<uint8_t>& Comment : Read.Comments)
        Require(Comment.size() <= MaxCommentBytes);
    ExerciseExif(Read.Exif, Read.Icc);
}

}  // namespace KelvaneFuzz
