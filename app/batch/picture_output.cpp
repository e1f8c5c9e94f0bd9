/*
 * Writes one rendered picture of a batch run and says so: an up-to-date picture gets only its kept
 * line, otherwise metadata warnings come first, then the file, then the written line.
 */
#include "app/batch/picture_output.h"

#include "app/kept_metadata.h"
#include "app/output.h"

void WriteBatchPicture(TPicture& Preview, const TPictureMetadata& Source, const TBatchPicture& Picture,
                       const TScaleOptions& Options, const TSourceFiles& Sources, TProgressDisplay& Display)
{
    if (Picture.UpToDate) {
        Display.Kept(Picture.Output);
        return;
    }
    const TResultFormat Format = ResultFormat(Options);
    std::vector<std::string> LeftOut;
    const TPictureMetadata Kept = KeptMetadataOf(Preview, Source, Format, Options, LeftOut);
    for (const std::string& Line : LeftOut)
        Display.Warning(Picture.Path(), Line);
    // If MakePictureIn raises, Written is never reached, so no line reports a file that was not
    // made.
    MakePictureIn(Preview, Picture.OutputFolder, Picture.Name, Format, Options.Quality, Sources, Kept);
    Display.Written(Picture.Output);
}
