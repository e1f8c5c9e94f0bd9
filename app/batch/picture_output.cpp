#include "app/batch/picture_output.h"

#include "app/output.h"
#include "pictures/jpeg/exif_metadata.h"
#include "pictures/jpeg/jpeg_markers_for_output.h"

namespace {

// The orientation copied metadata gives the result: the source's while
// the result stands as the source was stored, 1 once the picture was turned
// upright or turned or mirrored by the options, as viewers would otherwise
// turn the result once more.
int OutputOrientation(const TPictureMetadata& Source, const TScaleOptions& Options)
{
    if (Options.AutoOrient || Options.Rotation != 0 || Options.Flip || Options.Flop)
        return 1;
    return StoredOrientation(Source);
}

}  // namespace

void WriteBatchPicture(TPicture& Preview, const TPictureMetadata& Source, const TBatchPicture& Picture,
                       const TScaleOptions& Options, const TSourceFiles& Sources, TProgressDisplay& Display)
{
    if (Picture.UpToDate) {
        Display.Kept(Picture.Output);
        return;
    }
    TPictureMetadata Kept;
    const TGraphic* Result = Preview.Graphic();
    if (ResultFormat(Options) == TResultFormat::Jpeg && Result && !Result->Empty()) {
        if (CopiesMetadata(Options)) {
            std::vector<std::string> LeftOut;
            Kept = MarkersForOutput(Source, Result->Width(), Result->Height(), OutputOrientation(Source, Options),
                                    LeftOut);
            if (Options.StripLocation) {
                RemoveXmpLocation(Kept, LeftOut);
                RemoveIptcLocation(Kept);
            }
            for (const std::string& Line : LeftOut)
                Display.Warning(Picture.Path(), Line);
        }
        // Pixels converted to sRGB are no longer in the profile's space.
        if ((CopiesMetadata(Options) || Options.KeepProfile) && !Options.ToSrgb)
            Kept.Icc = Source.Icc;
        if (CopiesMetadata(Options) && !Source.Exif.empty()) {
            // The EXIF block describes the written picture: its size, its
            // orientation, and no thumbnail of the source.
            Kept.Exif = ExifForOutput(Source.Exif, Result->Width(), Result->Height(), OutputOrientation(Source, Options));
            if (Options.StripLocation && !Kept.Exif.empty())
                Kept.Exif = ExifWithoutLocation(Kept.Exif);
            if (Kept.Exif.empty())
                Display.Warning(Picture.Path(), "damaged EXIF data; not copied");
        }
    }
    MakePictureIn(Preview, Picture.OutputFolder, Picture.Name, ResultFormat(Options), Options.Quality, Sources, Kept);
    Display.Written(Picture.Output);
}
