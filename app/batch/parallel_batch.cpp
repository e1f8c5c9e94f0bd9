#include "app/batch/parallel_batch.h"

#include <utility>

#include "app/batch/batch_pictures.h"
#include "app/batch/picture_output.h"

TParallelBatch::TParallelBatch(std::vector<TBatchPicture> Pictures, const TScaleOptions& Options,
                               TProgressDisplay& Display, const std::atomic<bool>& Interrupted, int Jobs)
    : FPictures(std::move(Pictures)), FSources(SourceFilesOf(FPictures)), FOptions(Options), FDisplay(Display),
      FInterrupted(Interrupted),
      FRenders(
          int(FPictures.size()), Jobs,
          [this](int Index, int DecodingThreads, TSprayDraws& Draws) {
              const TBatchPicture& Picture = FPictures[size_t(Index)];
              if (Picture.UpToDate)
                  return TPictureSession();
              TPictureLoader Loader;
              Loader.SetDecodingThreads(DecodingThreads);
              TPictureSession Session = RunPictureSession(Loader, Picture.Path(), FOptions, &Draws);
              // The result was composed onto the preview: nothing of it
              // stays behind while the picture waits to be written.
              Session.Result.reset();
              return Session;
          },
          Interrupted)
{}

std::string TParallelBatch::SelectFile(int Index)
{
    FSelected = Index;
    FRenders.Select(Index);
    return FPictures[size_t(Index)].Shown;
}

std::vector<std::string> TParallelBatch::RunSession()
{
    // Nothing started after a Ctrl-C: the loop stops before it gets here.
    TPictureSession Session = FRenders.Take();
    // A picture whose render failed says nothing beside its error, as on one thread.
    if (Session.Error)
        std::rethrow_exception(Session.Error);
    for (const std::string& Warning : Session.Warnings)
        FDisplay.Warning(FPictures[size_t(FSelected)].Path(), Warning);
    FWriting = std::move(Session);
    return FWriting.Warnings;
}

void TParallelBatch::ShowPercentage(int Percent)
{
    FDisplay.Rendered(FPictures[size_t(FSelected)].Shown, Percent);
}

void TParallelBatch::MakePicture()
{
    TPictureSession Writing = std::exchange(FWriting, TPictureSession());
    WriteBatchPicture(Writing.Preview, Writing.Metadata, FPictures[size_t(FSelected)], FOptions, FSources, FDisplay);
}

bool TParallelBatch::StopRequested()
{
    return FInterrupted.load() && FRenders.CaughtUp();
}
