#include "app/batch/parallel_batch.h"

#include <algorithm>
#include <utility>

#include "app/batch/batch_pictures.h"
#include "app/batch/picture_output.h"
#include "app/load_picture.h"
#include "pixel/engine_threads.h"
#include "pixel/random.h"
#include "pixel/thread_pool.h"

// A worker's picture takes its place in the sequence of draws.
class TParallelBatch::TDraws : public TSprayDraws {
public:
    TDraws(TParallelBatch& Batch, int Index) : FBatch(Batch), FIndex(Index) {}

    uint32_t& StartFor(uint64_t Draws) override
    {
        FState = FBatch.StateBefore(FIndex);
        FBatch.NoteDraws(FIndex, Draws);
        FDrawn = true;
        return FState;
    }
    // A picture that ended without spraying drew nothing.
    void Finish()
    {
        if (!FDrawn) {
            FBatch.StateBefore(FIndex);
            FBatch.NoteDraws(FIndex, 0);
        }
    }

private:
    TParallelBatch& FBatch;
    const int FIndex;
    uint32_t FState = 0;
    bool FDrawn = false;
};

TParallelBatch::TParallelBatch(std::vector<TBatchPicture> Pictures, const TScaleOptions& Options,
                               TProgressDisplay& Display, const std::atomic<bool>& Interrupted, int Jobs)
    : FPictures(std::move(Pictures)), FSources(SourceFilesOf(FPictures)), FOptions(Options), FDisplay(Display),
      FInterrupted(Interrupted), FJobs(Jobs), FRendered(FPictures.size()), FStates(FPictures.size() + 1)
{
    FStates[0] = RandSeed;
    for (int I = 0; I < FJobs; ++I)
        FWorkers.emplace_back([this] { Work(); });
}

TParallelBatch::~TParallelBatch()
{
    Stop();
}

void TParallelBatch::Stop()
{
    {
        std::lock_guard Hold(FLock);
        FStopping = true;
    }
    FChanged.notify_all();
    FWorkers.clear();
}

void TParallelBatch::HandBackRandomState()
{
    Stop();
    // Every picture up to the selected one has ended, so the state after it is known.
    if (FSelected >= 0 && FStates[size_t(FSelected) + 1])
        RandSeed = *FStates[size_t(FSelected) + 1];
}

void TParallelBatch::Work()
{
    for (;;) {
        int Index = 0;
        {
            std::unique_lock Hold(FLock);
            FChanged.wait(Hold, [this] {
                return FStopping || FNext == int(FPictures.size()) || FInterrupted.load() || FNext < FDone + FJobs;
            });
            if (FStopping || FNext == int(FPictures.size()) || FInterrupted.load())
                return;
            Index = FNext++;
        }
        const TBatchPicture& Picture = FPictures[size_t(Index)];
        TRendered Result;
        TDraws Draws(*this, Index);
        // Pictures side by side use the processors better than operations
        // shared among them; the last picture has them to itself.
        std::optional<TOwnThreadOnly> OwnThread;
        if (Index + 1 < int(FPictures.size()))
            OwnThread.emplace();
        if (!Picture.UpToDate) {
            try {
                // Decoding takes the processors the jobs leave idle, shared
                // among them; the last picture has them all.
                const int DecodingThreads = OwnThread ? std::max(1, EngineThreads() / FJobs) : EngineThreads();
                TLoadedPicture Loaded = LoadPicture(Picture.Path(), FOptions, DecodingThreads);
                std::vector<std::string> Warnings = Loaded.Warnings;
                TPictureMetadata Metadata = std::move(Loaded.Metadata);
                // The result was composed onto the preview: nothing of it
                // stays behind while the picture waits to be written.
                Result.Preview = RenderPicture(std::move(Loaded), FOptions, &Draws).Preview;
                Result.Warnings = std::move(Warnings);
                Result.Metadata = std::move(Metadata);
            } catch (...) {
                Result.Error = std::current_exception();
            }
        }
        Draws.Finish();
        Result.Done = true;
        {
            std::lock_guard Hold(FLock);
            FRendered[size_t(Index)] = std::move(Result);
        }
        FChanged.notify_all();
    }
}

uint32_t TParallelBatch::StateBefore(int Index)
{
    std::unique_lock Hold(FLock);
    FChanged.wait(Hold, [&] { return FStates[size_t(Index)].has_value(); });
    return *FStates[size_t(Index)];
}

void TParallelBatch::NoteDraws(int Index, uint64_t Draws)
{
    {
        std::lock_guard Hold(FLock);
        FStates[size_t(Index) + 1] = RandomJumpOver(Draws)(*FStates[size_t(Index)]);
    }
    FChanged.notify_all();
}

std::string TParallelBatch::SelectFile(int Index)
{
    {
        std::lock_guard Hold(FLock);
        FSelected = Index;
        FDone = Index;
    }
    FChanged.notify_all();
    return FPictures[size_t(Index)].Shown;
}

std::vector<std::string> TParallelBatch::RunSession()
{
    TRendered Result;
    {
        std::unique_lock Hold(FLock);
        // Nothing started after a Ctrl-C: the loop stops before it gets here.
        FChanged.wait(Hold, [this] { return FRendered[size_t(FSelected)].Done; });
        Result = std::exchange(FRendered[size_t(FSelected)], TRendered());
    }
    const TBatchPicture& Picture = FPictures[size_t(FSelected)];
    for (const std::string& Warning : Result.Warnings)
        FDisplay.Warning(Picture.Path(), Warning);
    if (Result.Error)
        std::rethrow_exception(Result.Error);
    FWriting = std::move(Result);
    return FWriting.Warnings;
}

void TParallelBatch::ShowPercentage(int Percent)
{
    FDisplay.Rendered(FPictures[size_t(FSelected)].Shown, Percent);
}

void TParallelBatch::MakePicture()
{
    TRendered Writing = std::exchange(FWriting, TRendered());
    WriteBatchPicture(Writing.Preview, Writing.Metadata, FPictures[size_t(FSelected)], FOptions, FSources, FDisplay);
}

bool TParallelBatch::StopRequested()
{
    if (!FInterrupted.load())
        return false;
    std::lock_guard Hold(FLock);
    // Workers check the request before they take a picture, so none is taken
    // after this one once the loop has caught up with them.
    FChanged.notify_all();
    return FSelected + 1 >= FNext;
}
