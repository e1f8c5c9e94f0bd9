/*
 * Works out the engine's thread count from the process's affinity mask, lowered by
 * KELVANE_THREADS, and builds the single engine pool of that size; both are made on the first call
 * and kept.
 */
#include "pixel/engine_threads.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

namespace {

// Work below this many pixels runs on one thread: waking another costs some
// tens of microseconds, which a few hundred thousand pixels repay.
constexpr int64_t PixelsPerThread = int64_t(1) << 18;

}  // namespace

int ProcessorThreads()
{
    cpu_set_t Set;
    // When the mask cannot be read, hardware_concurrency stands in; it may report 0, hence the
    // floor of 1.
    if (sched_getaffinity(0, sizeof Set, &Set) == 0)
        return std::max(CPU_COUNT(&Set), 1);
    return std::max(int(std::thread::hardware_concurrency()), 1);
}

int LimitedThreads(int Processor, const char* Request, std::ostream& Warnings)
{
    if (Request == nullptr || *Request == '\0')
        return Processor;
    const char* End = Request + std::strlen(Request);
    int Count = 0;
    const auto [Stop, Error] = std::from_chars(Request, End, Count);
    // The whole text must parse: "4x", " 4" and "0" are rejected, while "16" on 8 processors gives
    // 8.
    if (Error == std::errc() && Stop == End && Count >= 1)
        return std::min(Count, Processor);
    Warnings << "KELVANE_THREADS=\"" << Request << "\" is not a whole number of 1 or more; ignored\n";
    return Processor;
}

int EngineThreads()
{
    static const int Threads = LimitedThreads(ProcessorThreads(), std::getenv("KELVANE_THREADS"), std::cerr);
    return Threads;
}

TThreadPool& EnginePool()
{
    static TThreadPool Pool(EngineThreads(), PixelsPerThread);
    return Pool;
}
