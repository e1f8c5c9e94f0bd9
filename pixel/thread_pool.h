// A fixed team of threads that runs one job at a time, each part of it on a
// thread of its own, all parts at once. The workers are started by the first
// job that needs them and wait between jobs; the caller runs part 0 itself.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

// While one lives, every job a thread starts runs on that thread alone (one
// part): a thread that works on one picture while others work on theirs
// keeps to its processor, which shares the machine better than jobs that
// take turns with the pool's workers. The results are the same either way.
class TOwnThreadOnly {
public:
    TOwnThreadOnly();
    ~TOwnThreadOnly();
    TOwnThreadOnly(const TOwnThreadOnly&) = delete;
    TOwnThreadOnly& operator=(const TOwnThreadOnly&) = delete;

private:
    bool FBefore;
};

class TThreadPool {
public:
    // Threads: how many threads a job may use, the caller included (1 or
    // more). MinWork: the least work, in pixels, that pays for one thread.
    TThreadPool(int Threads, int64_t MinWork);
    TThreadPool(const TThreadPool&) = delete;
    TThreadPool& operator=(const TThreadPool&) = delete;
    ~TThreadPool();

    // The threads a job may use: 1 in a child process forked after the
    // workers started, which has none of them.
    int Threads() const;

    // How many parts a job of Work pixels spread over Lines lines (rows or
    // columns, the smallest units it is split into) should have: one per
    // MinWork pixels, at most one per thread and one per line, at least 1;
    // 1 on a thread with a TOwnThreadOnly.
    int PartsFor(int64_t Work, int64_t Lines) const;

    // Runs Body(0) .. Body(Parts - 1), with 1 <= Parts <= Threads(), each on
    // its own thread and all at the same time, so that parts may wait for
    // each other; returns when all are done. The first exception a part
    // throws passes to the caller once every part has ended. Jobs from several
    // threads take turns; a part must not start a job of its own.
    void Run(int Parts, const std::function<void(int Part)>& Body);

private:
    void Work(std::stop_token Stop, int Index, uint64_t Seen);

    const int FThreads;
    const int64_t FMinWork;
    const pid_t FOwner;

    std::mutex FTurn;  // held by the job that runs
    std::mutex FLock;  // guards what follows
    std::condition_variable_any FWake;
    std::condition_variable FDone;
    uint64_t FGeneration = 0;  // counts jobs
    int FParts = 0;
    int FPending = 0;  // parts of workers still running
    const std::function<void(int)>* FBody = nullptr;
    std::exception_ptr FError;
    std::vector<std::jthread> FWorkers;
};
