// What the metadata fuzzer does with one input, and what the test suite does
// again with every input kept from its findings and with the corpus: the
// input is read as a JPEG file's metadata; its EXIF block, and the input
// itself taken as an EXIF block, are read for their orientation, copied for a
// written picture and copied without their location, each copy as long as
// the block and as sound; the copy and the profile are written into a JPEG
// file, which must give them back unchanged, and into a PNG and a WebP file,
// which must give back what they hold. The profile, and the input itself
// taken as a profile, convert a few pixels to sRGB or leave them as they were
// with a warning. The other markers are taken over for a written picture (the
// XMP packet made true to it, damaged parts left out) and written and read
// back likewise, into all three formats, then have their place removed; so
// does the input itself taken as an XMP packet and as Photoshop resources.
// Bad data raises nothing; nothing may crash, leak or hang.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/require.h"
#include "fuzz/exercise_colour.h"
#include "fuzz/exercise_result_metadata.h"
#include "fuzz/exercise_xmp.h"
#include "pictures/jpeg/exif_metadata.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_markers_for_output.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/jpeg/photoshop_resources.h"
#include "pictures/xmp/xmp_packet.h"

namespace KelvaneFuzz {

inline TBitmap OnePixel()
{
    TBitmap Pixel;
    Pixel.SetFormat(24, {});
    Pixel.SetSize(1, 1);
    return Pixel;
}

inline void ExerciseExif(std::span<const uint8_t> Exif, const std::vector<uint8_t>& Icc)
{
    std::string Warning;
    const int Orientation = ExifOrientation(Exif, &Warning);
    Require(Orientation >= 1 && Orientation <= 8);
    const TPictureMetadata Written{ExifForOutput(Exif, 3, 2, Orientation), Icc};
    const std::vector<uint8_t> Unlocated = ExifWithoutLocation(Exif);
    // Both refuse only a damaged block, which the orientation read warns of.
    Require(Written.Exif.empty() == Unlocated.empty() && (!Unlocated.empty() || Exif.empty() || !Warning.empty()));
    if (!Written.Exif.empty()) {
        std::string Again;
        Require(Written.Exif.size() == Exif.size());
        Require(ExifOrientation(Written.Exif, &Again) == Orientation && Again.empty());
        Require(Unlocated.size() == Exif.size() && ExifWithoutLocation(Unlocated) == Unlocated);
        Require(ExifOrientation(Unlocated, &Again) == Orientation && Again == Warning);
    }
    if (Written.Exif.empty() && Written.Icc.empty())
        return;
    ExerciseResultMetadata(OnePixel(), Written);
    const TPictureMetadata Back = ReadJpegMetadata(EncodeJpeg(OnePixel(), 50, Written));
    Require(Back.Exif == Written.Exif && Back.Icc == Written.Icc);
}

inline void ExerciseMarkers(const TPictureMetadata& Read)
{
    Require(Read.Xmp.size() <= MaxXmpBytes && Read.ExtendedXmp.size() <= MaxExtendedXmpBytes);
    std::vector<std::string> Warnings;
    const TPictureMetadata Kept = MarkersForOutput(Read, 3, 2, 6, Warnings);
    // What is not taken over is said.
    Require(Kept.Xmp.size() > 0 || Read.Xmp.empty() || !Warnings.empty());
    Require(Kept.Photoshop == Read.Photoshop || !Warnings.empty());
    ExerciseResultMetadata(OnePixel(), Kept);
    const TPictureMetadata Back = ReadJpegMetadata(EncodeJpeg(OnePixel(), 50, Kept));
    Require(Back.Xmp == Kept.Xmp && Back.ExtendedXmp == Kept.ExtendedXmp &&
            Back.ExtendedXmpGuid == Kept.ExtendedXmpGuid && Back.Photoshop == Kept.Photoshop &&
            Back.Comments == Kept.Comments && Back.LeftOut.empty());
    Require(!Kept.Density || Back.Density == Kept.Density);
    // A packet made true once stays as it is.
    if (!Kept.Xmp.empty())
        Require(XmpForOutput(Kept.Xmp, 3, 2, 6) == Kept.Xmp);
    // Without the place, once is enough.
    TPictureMetadata Placeless = Kept;
    RemoveXmpLocation(Placeless, Warnings);
    Require(Placeless.Xmp.empty() == Kept.Xmp.empty());
    if (!Placeless.Xmp.empty())
        Require(XmpWithoutLocation(Placeless.Xmp) == Placeless.Xmp);
    RemoveIptcLocation(Placeless);
    Require(Placeless.Photoshop.size() <= Kept.Photoshop.size());
    std::vector<uint8_t> Joined;
    for (const std::vector<uint8_t>& Resources : Placeless.Photoshop) {
        Require(Resources.size() <= MaxPhotoshopBytes);
        Joined.insert(Joined.end(), Resources.begin(), Resources.end());
    }
    Require(PhotoshopWithoutLocation(Joined) == Joined);
}

// Resources without their place are whole, no longer, and lose nothing more
// when taken through again.
inline void ExercisePhotoshop(std::span<const uint8_t> Resources)
{
    const std::optional<std::vector<uint8_t>> Placeless = PhotoshopWithoutLocation(Resources);
    Require(Placeless.has_value() == ArePhotoshopResources(Resources));
    if (Placeless)
        Require(Placeless->size() <= Resources.size() && ArePhotoshopResources(*Placeless) &&
                PhotoshopWithoutLocation(*Placeless) == Placeless);
}

inline void ExerciseMetadata(const uint8_t* Data, size_t Size)
{
    const std::span<const uint8_t> Input(Data, Size);
    const TPictureMetadata Read = ReadJpegMetadata(Input);
    Require(Read.Exif.size() <= MaxExifBytes && Read.Icc.size() <= MaxIccBytes);
    ExerciseExif(Read.Exif, Read.Icc);
    ExerciseExif(Input, {});
    ExerciseProfile(Read.Icc);
    ExerciseProfile(Input);
    ExerciseMarkers(Read);
    ExerciseXmp(Input);
    ExercisePhotoshop(Input);
}

}  // namespace KelvaneFuzz
