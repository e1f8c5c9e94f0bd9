#include "app/parallel_renders.h"

#include <algorithm>
#include <utility>

#include "pixel/engine_threads.h"
#include "pixel/random.h"
#include "pixel/thread_pool.h"

// A worker's picture takes its place in the sequence of draws.
class TParallelRenders::TDraws : public TSprayDraws {
public:
    TDraws(TParallelRenders& Renders, int Index) : FRenders(Renders), FIndex(Index) {}

    uint32_t& StartFor(uint64_t Draws) override
    {
        FState = FRenders.StateBefore(FIndex);
        FRenders.NoteDraws(FIndex, Draws);
        FDrawn = true;
        return FState;
    }
    // A picture that ended without spraying drew nothing.
    void Finish()
    {
        if (!FDrawn) {
            FRenders.StateBefore(FIndex);
            FRenders.NoteDraws(FIndex, 0);
        }
    }

private:
    TParallelRenders& FRenders;
    const int FIndex;
    uint32_t FState = 0;
    bool FDrawn = false;
};

TParallelRenders::TParallelRenders(int Count, int Jobs, TSession Session, const std::atomic<bool>& Stop,
                                   std::function<void()> Finished)
    : FCount(Count), FJobs(std::max(Jobs, 1)), FSession(std::move(Session)), FStop(Stop),
      FFinished(std::move(Finished)), FSlots(size_t(Count)), FStates(size_t(Count) + 1)
{
    FStates[0] = RandSeed;
    for (int I = 0; I < FJobs; ++I)
        FWorkers.emplace_back([this] { Work(); });
}

TParallelRenders::~TParallelRenders()
{
    EndWork();
}

void TParallelRenders::EndWork()
{
    {
        std::lock_guard Hold(FLock);
        FEnding = true;
    }
    FChanged.notify_all();
    FWorkers.clear();
}

void TParallelRenders::HandBackRandomState()
{
    EndWork();
    // Every picture up to the selected one has ended, so the state after it is known.
    if (FSelected >= 0 && FStates[size_t(FSelected) + 1])
        RandSeed = *FStates[size_t(FSelected) + 1];
}

void TParallelRenders::Work()
{
    for (;;) {
        int Index = 0;
        {
            std::unique_lock Hold(FLock);
            const auto Over = [this] { return FEnding || FNext == FCount || FStop.load(); };
            FChanged.wait(Hold, [&] { return Over() || FNext < std::max(FSelected, 0) + FJobs; });
            if (Over())
                return;
            Index = FNext++;
        }
        TDraws Draws(*this, Index);
        // Pictures side by side use the processors better than operations
        // shared among them; the last picture, or a lone job's, has them to
        // itself.
        std::optional<TOwnThreadOnly> OwnThread;
        if (FJobs > 1 && Index + 1 < FCount)
            OwnThread.emplace();
        // Decoding takes the processors the jobs leave idle, shared among
        // them; a picture that has the processors to itself has them all.
        const int DecodingThreads = OwnThread ? std::max(1, EngineThreads() / FJobs) : EngineThreads();
        TPictureSession Session = FSession(Index, DecodingThreads, Draws);
        Draws.Finish();
        {
            std::lock_guard Hold(FLock);
            FSlots[size_t(Index)] = {true, std::move(Session)};
        }
        FChanged.notify_all();
        if (FFinished)
            FFinished();
    }
}

uint32_t TParallelRenders::StateBefore(int Index)
{
    std::unique_lock Hold(FLock);
    FChanged.wait(Hold, [&] { return FStates[size_t(Index)].has_value(); });
    return *FStates[size_t(Index)];
}

void TParallelRenders::NoteDraws(int Index, uint64_t Draws)
{
    {
        std::lock_guard Hold(FLock);
        FStates[size_t(Index) + 1] = RandomJumpOver(Draws)(*FStates[size_t(Index)]);
    }
    FChanged.notify_all();
}

void TParallelRenders::Select(int Index)
{
    {
        std::lock_guard Hold(FLock);
        FSelected = Index;
    }
    FChanged.notify_all();
}

bool TParallelRenders::Ready()
{
    std::lock_guard Hold(FLock);
    return FSlots[size_t(FSelected)].Done;
}

TPictureSession TParallelRenders::Take()
{
    std::unique_lock Hold(FLock);
    // A stopped run ends before it selects a picture that was not started.
    FChanged.wait(Hold, [this] { return FSlots[size_t(FSelected)].Done; });
    return std::exchange(FSlots[size_t(FSelected)], TSlot()).Session;
}

bool TParallelRenders::CaughtUp()
{
    std::lock_guard Hold(FLock);
    // Workers waiting for room look at Stop again and go.
    FChanged.notify_all();
    return FSelected + 1 >= FNext;
}
