// What the fuzzer of a format with a metadata reader of its own (PNG, WebP,
// TIFF, HEIF) does with one input besides loading it, and what the test
// suite does again with every input kept and with the corpus: the input's
// metadata is read by the format's reader, each part within what a JPEG
// result can hold, the EXIF block with its JPEG header, the Photoshop
// resources whole and cut into pieces a JPEG marker carries, a HEIF file's
// EXIF block and XMP packet upright; the block and the profile then go where
// the metadata fuzzer takes a JPEG file's (see ExerciseExif). Bad data raises
// nothing; nothing may crash, leak or hang.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/exercise_metadata.h"
#include "fuzz/require.h"
#include "pictures/exif_payload.h"
#include "pictures/picture_formats.h"
#include "pictures/xmp/xmp_packet.h"

namespace KelvaneFuzz {

inline void ExerciseFormatMetadata(const std::string& Extension, const uint8_t* Data, size_t Size)
{
    const TFileFormat* Format = PictureFormats().Find(Extension);
    if (!Format || !Format->ReadMetadata)
        return;
    std::vector<std::string> Warnings;
    const TPictureMetadata Read = Format->ReadMetadata({Data, Size}, &Warnings);
    Require(Read.Exif.size() <= MaxExifBytes && Read.Icc.size() <= MaxIccBytes &&
            Read.Xmp.size() <= MaxExtendedXmpBytes && Read.ExtendedXmp.size() <= MaxExtendedXmpBytes);
    Require(Read.Exif.empty() || (Read.Exif.size() >= ExifHeader.size() &&
                                  std::equal(ExifHeader.begin(), ExifHeader.end(), Read.Exif.begin())));
    for (const std::vector<uint8_t>& Comment : Read.Comments)
        Require(Comment.size() <= MaxCommentBytes);
    std::vector<uint8_t> Resources;
    for (const std::vector<uint8_t>& Piece : Read.Photoshop) {
        Require(!Piece.empty() && Piece.size() <= MaxPhotoshopBytes);
        Resources.insert(Resources.end(), Piece.begin(), Piece.end());
    }
    Require(ArePhotoshopResources(Resources));
    // The HEIF reader turns its pictures upright itself, and says so in the
    // EXIF block and the XMP packet it gives.
    if (Format->Kind == "HEIF" || Format->Kind == "AVIF") {
        std::string Warning;
        Require(ExifOrientation(Read.Exif, &Warning) == 1 && Warning.empty());
        Require(XmpOrientation(Read.Xmp).value_or(1) == 1);
    }
    ExerciseExif(Read.Exif, Read.Icc);
}

}  // namespace KelvaneFuzz
