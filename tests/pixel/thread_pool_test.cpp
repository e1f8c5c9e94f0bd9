// The engine's thread pool and its thread count.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "pixel/blur.h"
#include "pixel/convolve.h"
#include "pixel/engine_threads.h"
#include "pixel/fast_bmp.h"
#include "pixel/filtered_resize.h"
#include "pixel/random.h"
#include "pixel/spline_filter.h"
#include "pixel/spray.h"
#include "pixel/thread_pool.h"
#include "tests/pixel/gray_pictures.h"
#include "tests/support/child_process.h"

namespace {

TEST(ThreadPool, RunsEveryPartOnceOnThreadsOfTheirOwnAllAtOnce)
{
    TThreadPool Pool(4, 1);
    for (int Parts : {1, 2, 4, 3}) {
        // Every part waits at the barrier for all the others: parts that did
        // not run side by side would never get past it.
        std::barrier Meet(Parts);
        std::atomic<int> Runs[4] = {};
        // Parts insert their thread ids at the same time, so the set is only touched under this
        // lock.
        std::mutex Lock;
        std::set<std::thread::id> Threads;
        // Each round checks that every part index below Parts ran exactly once and the others
        // never did, and that the number of distinct thread ids equals Parts; the caller's own
        // thread must be one of them.
        Pool.Run(Parts, [&](int Part) {
            Meet.arrive_and_wait();
            ++Runs[Part];
            const std::lock_guard Guard(Lock);
            Threads.insert(std::this_thread::get_id());
        });
        for (int Part = 0; Part < 4; ++Part)
            EXPECT_EQ(Runs[Part], Part < Parts ? 1 : 0) << Parts << " parts, part " << Part;
        EXPECT_EQ(Threads.size(), size_t(Parts));
        EXPECT_TRUE(Threads.count(std::this_thread::get_id())) << "the caller runs a part";
    }
}

TEST(ThreadPool, ExceptionOfAPartPassesToTheCallerAfterAllPartsEnd)
{
    TThreadPool Pool(3, 1);
    // Thrower 0 fails the first part and Thrower 2 the last, so a part throwing either before or
    // after the others starts is covered.
    for (int Thrower : {0, 2}) {
        std::atomic<int> Ended = 0;
        EXPECT_THROW(Pool.Run(3,
                              [&](int Part) {
                                  if (Part == Thrower)
                                      throw std::runtime_error("part failed");
                                  // The sleep makes the other two parts end well after the throw,
                                  // so a Run that rethrew at once would leave Ended below 2.
                                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                  ++Ended;
                              }),
                     std::runtime_error);
        EXPECT_EQ(Ended, 2) << "thrower " << Thrower;
    }
    // After two failed runs the same pool must still run all three parts.
    std::atomic<int> Runs = 0;
    Pool.Run(3, [&](int) { ++Runs; });
    EXPECT_EQ(Runs, 3) << "the pool still works";
}

TEST(ThreadPool, PartsGrowWithTheWorkUpToThreadsAndLines)
{
    // Pool of 4 threads with 1000 as its second argument; the expected counts follow the work
    // divided by 1000 and rounded down, at least 1, capped by the threads and by the lines: 3500
    // over 100 lines gives 3, 1000000 over 3 lines gives 3, and 0 lines still gives 1.
    TThreadPool Pool(4, 1000);
    struct Case {
        int64_t Work, Lines;
        int Parts;
    };
    for (Case C : {Case{0, 100, 1}, Case{999, 100, 1}, Case{1999, 100, 1}, Case{2000, 100, 2}, Case{3500, 100, 3},
                   Case{1000000, 100, 4}, Case{1000000, 3, 3}, Case{1000000, 0, 1}})
        EXPECT_EQ(Pool.PartsFor(C.Work, C.Lines), C.Parts) << C.Work << " over " << C.Lines << " lines";
    // A one-thread pool gives one part whatever the work.
    EXPECT_EQ(TThreadPool(1, 1).PartsFor(1000000, 100), 1);
}

// A child forked from a process whose pool has started its workers has none
// of them: its pool takes one thread and still finishes its jobs.
// A thread that keeps to itself runs every job in one part while its scope
// lives, nested or not; other threads and the thread afterwards do not.
TEST(ThreadPool, OwnThreadOnlyKeepsJobsOnTheirThread)
{
    const TThreadPool Pool(4, 1);
    {
        const TOwnThreadOnly Outer;
        // TOwnThreadOnly acts only on the thread that holds it: during Outer this thread gets 1
        // part, while a second thread, joined before Elsewhere is read, still gets 4.
        EXPECT_EQ(Pool.PartsFor(1000000, 100), 1);
        int Elsewhere = 0;
        std::thread([&] { Elsewhere = Pool.PartsFor(1000000, 100); }).join();
        EXPECT_EQ(Elsewhere, 4);
        {
            const TOwnThreadOnly Inner;
            EXPECT_EQ(Pool.PartsFor(1000000, 100), 1);
        }
        // Leaving Inner keeps the restriction because Outer still lives; only the end of Outer
        // restores 4.
        EXPECT_EQ(Pool.PartsFor(1000000, 100), 1);
    }
    EXPECT_EQ(Pool.PartsFor(1000000, 100), 4);
}

TEST(ThreadPool, ForkedChildRunsOnOneThread)
{
    TThreadPool Pool(3, 1);
    // Running three parts first makes the parent's workers start before the child is forked.
    Pool.Run(3, [](int) {});
    const TChildOutcome Child = RunInChild(
        [&Pool] {
            int Runs = 0;
            // The child reports its pool's thread count and how many parts ran; both must be 1,
            // while the parent's pool keeps its 3 threads.
            Pool.Run(Pool.Threads(), [&Runs](int) { ++Runs; });
            return std::to_string(Pool.Threads()) + " " + std::to_string(Runs);
        },
        20);
    EXPECT_FALSE(Child.TimedOut);
    EXPECT_EQ(Child.Output, "1 1");
    EXPECT_EQ(Pool.Threads(), 3);
}

TEST(EngineThreads, RequestLimitsTheProcessorsCount)
{
    struct Case {
        int Processor;
        const char* Request;
        int Want;
        bool Warned;
    };
    // Unset or empty requests give every processor; a whole number from 1 up is capped at the
    // processors; zero, signs, surrounding spaces, words and a number too large fall back to the
    // processors with a warning.
    const Case Cases[] = {
        {8, nullptr, 8, false},  // unset: every processor
        {8, "", 8, false},       // empty counts as unset
        {8, "1", 1, false},
        {8, "3", 3, false},
        {2, "16", 2, false},  // more than the processors gives the processors
        {4, "0", 4, true},
        {4, "-2", 4, true},
        {4, "+2", 4, true},
        {4, " 2", 4, true},
        {4, "2 ", 4, true},
        {4, "two", 4, true},
        {4, "99999999999", 4, true},
    };
    for (const Case& C : Cases) {
        std::ostringstream Warnings;
        const char* Shown = C.Request ? C.Request : "(unset)";
        EXPECT_EQ(LimitedThreads(C.Processor, C.Request, Warnings), C.Want) << Shown;
        // A warning is written exactly in the cases marked Warned and nothing is written
        // otherwise.
        EXPECT_EQ(Warnings.str().empty(), !C.Warned) << Shown;
    }
}

TEST(EngineThreads, UnknownCountIsReportedOnOneLine)
{
    std::ostringstream Warnings;
    LimitedThreads(2, "all", Warnings);
    // The warning quotes the request as given and ends in a newline.
    EXPECT_EQ(Warnings.str(), "KELVANE_THREADS=\"all\" is not a whole number of 1 or more; ignored\n");
}

TEST(EngineThreads, EngineUsesAtMostTheProcessors)
{
    EXPECT_GE(EngineThreads(), 1);
    EXPECT_LE(EngineThreads(), ProcessorThreads());
    // The engine's shared pool is built with EngineThreads threads.
    EXPECT_EQ(EnginePool().Threads(), EngineThreads());
}

// The operations share a picture large enough among the engine's threads and
// give the one-thread bytes (on a one-processor machine they simply run on
// one thread).
TEST(EngineThreads, OperationsOnALargePictureGiveTheOneThreadBytes)
{
    std::mt19937 Gen(61);
    const TFastBmp Picture = RandomPicture(Gen, 800, 401);
    TThreadPool OneThread(1, 1);
    // Each pair holds the engine's operation and the same work done on one thread or by a
    // reference routine; the spray reference advances RandSeed itself.
    const std::pair<std::function<void(TFastBmp&)>, std::function<void(TFastBmp&)>> Operations[] = {
        {[](TFastBmp& B) { B.Blur(2); }, [&](TFastBmp& B) { BlurWith(OneThread, B, 2); }},
        {[](TFastBmp& B) { B.Sharpen(3); }, [&](TFastBmp& B) { ConvolveWith(OneThread, B, 3, 1, 1, 1, 1, -10); }},
        {[](TFastBmp& B) { B.Spray(5); }, [](TFastBmp& B) { SprayReference(B, 5, RandSeed); }},
        {[](TFastBmp& B) {
             TFastBmp Dest = TFastBmp::CreateBlank(900, 500);
             // The result is moved back into B so that the resized 900 by 500 picture is what gets
             // compared.
             B.FilteredResize(Dest, SplineFilter, 2.0f);
             B = std::move(Dest);
         },
         [](TFastBmp& B) {
             TFastBmp Dest = TFastBmp::CreateBlank(900, 500);
             FilteredResizeReference(B, Dest, SplineFilter, 2.0f);
             B = std::move(Dest);
         }},
    };
    for (size_t I = 0; I < std::size(Operations); ++I) {
        TFastBmp Got = TFastBmp::CreateCopy(Picture);
        TFastBmp Want = TFastBmp::CreateCopy(Picture);
        // Both sides start the generator at 77, and End keeps the engine side's final state, so an
        // operation that draws differently, or draws at all when it should not, fails the last
        // check.
        RandSeed = 77;
        Operations[I].first(Got);
        const uint32_t End = RandSeed;
        RandSeed = 77;
        Operations[I].second(Want);
        EXPECT_EQ(AllBytes(Got), AllBytes(Want)) << "operation " << I;
        EXPECT_EQ(End, RandSeed) << "operation " << I;
    }
}

}  // namespace
