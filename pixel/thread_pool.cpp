#include "pixel/thread_pool.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

TThreadPool::TThreadPool(int Threads, int64_t MinWork)
    : FThreads(std::max(Threads, 1)), FMinWork(std::max<int64_t>(MinWork, 1)), FOwner(::getpid())
{}

TThreadPool::~TThreadPool()
{
    // Each jthread asks its worker to stop and joins it; the stop request
    // wakes the wait in Work. A forked child has none of the workers, and a
    // join would never return: it lets their handles go, unjoined.
    if (::getpid() != FOwner)
        new std::vector<std::jthread>(std::move(FWorkers));
    FWorkers.clear();
}

int TThreadPool::Threads() const
{
    return ::getpid() == FOwner ? FThreads : 1;
}

namespace {

// Set on a thread while a TOwnThreadOnly lives on it.
thread_local bool OwnThreadOnly = false;

}  // namespace

TOwnThreadOnly::TOwnThreadOnly() : FBefore(std::exchange(OwnThreadOnly, true)) {}

TOwnThreadOnly::~TOwnThreadOnly()
{
    OwnThreadOnly = FBefore;
}

int TThreadPool::PartsFor(int64_t Work, int64_t Lines) const
{
    if (OwnThreadOnly)
        return 1;
    return int(std::clamp<int64_t>(std::min(Work / FMinWork, Lines), 1, Threads()));
}

void TThreadPool::Run(int Parts, const std::function<void(int Part)>& Body)
{
    if (Parts <= 1) {
        Body(0);
        return;
    }
    const std::lock_guard Turn(FTurn);
    {
        const std::lock_guard Lock(FLock);
        for (int Index = int(FWorkers.size()) + 1; Index < FThreads; ++Index)
            FWorkers.emplace_back([this, Index, Seen = FGeneration](std::stop_token Stop) { Work(Stop, Index, Seen); });
        FBody = &Body;
        FParts = Parts;
        FPending = Parts - 1;
        FError = nullptr;
        ++FGeneration;
    }
    FWake.notify_all();
    std::exception_ptr Error;
    try {
        Body(0);
    } catch (...) {
        Error = std::current_exception();
    }
    std::unique_lock Lock(FLock);
    FDone.wait(Lock, [this] { return FPending == 0; });
    if (!Error)
        Error = FError;
    FBody = nullptr;
    if (Error)
        std::rethrow_exception(Error);
}

void TThreadPool::Work(std::stop_token Stop, int Index, uint64_t Seen)
{
    std::unique_lock Lock(FLock);
    for (;;) {
        if (!FWake.wait(Lock, Stop, [this, Seen] { return FGeneration != Seen; }))
            return;
        Seen = FGeneration;
        if (Index >= FParts)
            continue;
        const std::function<void(int)>& Body = *FBody;
        Lock.unlock();
        std::exception_ptr Error;
        try {
            Body(Index);
        } catch (...) {
            Error = std::current_exception();
        }
        Lock.lock();
        if (Error && !FError)
            FError = Error;
        if (--FPending == 0)
            FDone.notify_one();
    }
}
