// What the HEIF and TIFF fuzzers do with one input beside loading it, and
// what the test suite does again with the corpus: the input's metadata is
// read by the format's own reader, each part within its cap, the Photoshop
// resources whole and cut into pieces a JPEG marker carries, a HEIF file's
// EXIF block upright; the EXIF block and the profile then go through what
// the metadata fuzzer does with them (see ExerciseExif). Bad data raises
// nothing; nothing may crash, leak or hang.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/exercise_metadata.h"
#include "fuzz/require.h"
#include "pictures/picture_formats.h"

namespace KelvaneFuzz {

// Upright: whether the reader gives EXIF blocks whose orientation is 1, as
// the HEIF reader does for the pictures it has turned itself.
inline void ExerciseFormatMetadata(TMetadataReader Reader, bool Upright, const uint8_t* Data, size_t Size)
{
    std::vector<std::string> Warnings;
    const TPictureMetadata Read = Reader({Data, Size}, &Warnings);
    Require(Read.Exif.size() <= MaxExifBytes && Read.Icc.size() <= MaxIccBytes &&
            Read.Xmp.size() <= MaxExtendedXmpBytes && Read.ExtendedXmp.size() <= MaxExtendedXmpBytes);
    std::vector<uint8_t> Resources;
    for (const std::vector<uint8_t>& Piece : Read.Photoshop) {
        Require(!Piece.empty() && Piece.size() <= MaxPhotoshopBytes);
        Resources.insert(Resources.end(), Piece.begin(), Piece.end());
    }
    Require(ArePhotoshopResources(Resources));
    if (Upright) {
        std::string Warning;
        Require(ExifOrientation(Read.Exif, &Warning) == 1 && Warning.empty());
    }
    ExerciseExif(Read.Exif, Read.Icc);
}

}  // namespace KelvaneFuzz
