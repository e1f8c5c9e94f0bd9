#include "app/kept_metadata.h"

#include <limits>

#include "pictures/jpeg/exif_metadata.h"
#include "pictures/jpeg/jpeg_markers_for_output.h"

namespace {

// The orientation copied metadata gives the result: the source's while the
// result stands as the source was stored, 1 once the picture was turned
// upright or turned or mirrored by the options, as viewers would otherwise
// turn the result once more.
int OutputOrientation(const TPictureMetadata& Source, const TScaleOptions& Options)
{
    if (Options.AutoOrient || Options.Rotation != 0 || Options.Flip || Options.Flop)
        return 1;
    return StoredOrientation(Source);
}

// Kept without the parts Format has no place for (see KeptMetadata).
void FitFormat(TPictureMetadata& Kept, TResultFormat Format, std::vector<std::string>& Warnings)
{
    if (Format == TResultFormat::Jpeg)
        return;
    if (!Kept.ExtendedXmp.empty())
        Warnings.push_back(std::string("extended XMP data has no place in a ") +
                           (Format == TResultFormat::Png ? "PNG" : "WebP") + " file; not copied");
    Kept.ExtendedXmp.clear();
    Kept.ExtendedXmpGuid.clear();
    Kept.Photoshop.clear();
    if (Format == TResultFormat::Webp) {
        Kept.Comments.clear();
        Kept.Density.reset();
    }
}

}  // namespace

TPictureMetadata KeptMetadata(const TPictureMetadata& Source, TResultFormat Format, int Width, int Height,
                              const TScaleOptions& Options, std::vector<std::string>& Warnings)
{
    TPictureMetadata Kept;
    if (Format == TResultFormat::Bmp)
        return Kept;
    const int Orientation = OutputOrientation(Source, Options);
    if (CopiesMetadata(Options)) {
        // Only a JPEG result's packet must fit one marker.
        Kept = MarkersForOutput(Source, Width, Height, Orientation, Warnings,
                                Format == TResultFormat::Jpeg ? MaxXmpBytes : std::numeric_limits<size_t>::max());
        if (Options.StripLocation) {
            RemoveXmpLocation(Kept, Warnings);
            RemoveIptcLocation(Kept);
        }
        FitFormat(Kept, Format, Warnings);
        if (!Source.Exif.empty()) {
            // The EXIF block describes the written picture: its size, its
            // orientation, and no thumbnail of the source.
            Kept.Exif = ExifForOutput(Source.Exif, Width, Height, Orientation);
            if (Options.StripLocation && !Kept.Exif.empty())
                Kept.Exif = ExifWithoutLocation(Kept.Exif);
            if (Kept.Exif.empty())
                Warnings.push_back("damaged EXIF data; not copied");
        }
    }
    // Pixels converted to sRGB are no longer in the profile's space.
    if ((CopiesMetadata(Options) || Options.KeepProfile) && !Options.ToSrgb)
        Kept.Icc = Source.Icc;
    return Kept;
}

TPictureMetadata KeptMetadataOf(const TPicture& Preview, const TPictureMetadata& Source, TResultFormat Format,
                                const TScaleOptions& Options, std::vector<std::string>& Warnings)
{
    const TGraphic* Result = Preview.Graphic();
    if (!Result || Result->Empty()) return {};
    return KeptMetadata(Source, Format, Result->Width(), Result->Height(), Options, Warnings);
}
