/*
 * Feeds RunBatch one picture at a time. SelectFile points at an entry and clears the previous
 * picture's render. RunSession loads and renders the picture unless it is up to date. MakePicture
 * writes the render that RunSession kept.
 */
#include "app/batch/folder_batch.h"

#include <utility>

#include "app/batch/batch_pictures.h"
#include "app/batch/picture_output.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "pixel/engine_threads.h"

// FPictures is declared before FSources, so it is filled by the move before SourceFilesOf reads
// it.
TFolderBatch::TFolderBatch(std::vector<TBatchPicture> Pictures, const TScaleOptions& Options,
                           TProgressDisplay& Display, const std::atomic<bool>& Interrupted)
    : FPictures(std::move(Pictures)), FSources(SourceFilesOf(FPictures)), FOptions(Options), FDisplay(Display),
      FInterrupted(Interrupted)
{
}

std::string TFolderBatch::SelectFile(int Index)
{
    FSelected = &FPictures[size_t(Index)];
    // Nothing of the picture before stays behind while this one is rendered.
    FPreview = TPicture();
    FMetadata = TPictureMetadata();
    return FSelected->Shown;
}

std::vector<std::string> TFolderBatch::RunSession()
{
    if (FSelected->UpToDate)
        return {};
    // One picture at a time: its decoding may use every processor.
    TLoadedPicture Loaded = LoadPicture(FSelected->Path(), FOptions, EngineThreads());
    // The warnings and metadata are taken out of Loaded before it is moved into RenderPicture,
    // which leaves Loaded unusable afterwards.
    std::vector<std::string> Warnings = Loaded.Warnings;
    TPictureMetadata Metadata = std::move(Loaded.Metadata);
    FPreview = RenderPicture(std::move(Loaded), FOptions).Preview;
    FMetadata = std::move(Metadata);
    for (const std::string& Warning : Warnings)
        FDisplay.Warning(FSelected->Path(), Warning);
    return Warnings;
}

void TFolderBatch::ShowPercentage(int Percent)
{
    FDisplay.Rendered(FSelected->Shown, Percent);
}

void TFolderBatch::MakePicture()
{
    WriteBatchPicture(FPreview, FMetadata, *FSelected, FOptions, FSources, FDisplay);
}
