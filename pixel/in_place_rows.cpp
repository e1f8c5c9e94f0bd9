#include "pixel/in_place_rows.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Whether a strip's thread has started and the rows it has finished, and the
// row it stopped before when the pass went on alone, each on a cache line of
// its own.
struct alignas(64) TStrip {
    std::atomic<bool> Started{false};
    std::atomic<int> Done{0};
};
struct alignas(64) TStop {
    std::atomic<int> Row{-1};
};

// The time a strip has spent waiting for others since it started.
struct TWaiting {
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    std::chrono::nanoseconds Waited{0};
};

class TStrips {
public:
    TStrips(int Width, int Height, int Count, const std::function<TTapRows(int Y)>& TapRows,
            const std::function<void(int Y, int From, int To)>& Segment, std::chrono::nanoseconds Patience);

    // The part of strip Strip, on a thread of its own.
    void Run(int Strip);

private:
    int From(int Strip) const { return int(int64_t(FWidth) * Strip / FCount); }
    // Whether every strip but Strip (or strip Other) has finished Rows rows;
    // false when the pass goes on alone instead.
    bool AwaitOthers(int Strip, int Rows, TWaiting& Waiting);
    bool AwaitStrip(int Other, int Rows, TWaiting& Waiting);
    // The end of strip 0's part: the rows the strips left undone.
    void FinishAlone(int Y);

    const int FWidth, FHeight, FCount;
    const std::function<void(int Y, int From, int To)>& FSegment;
    const std::chrono::nanoseconds FPatience;
    std::vector<int> FNeed;
    std::vector<uint8_t> FWhole;
    std::vector<TStrip> FProgress;
    std::vector<TStop> FStop;
    std::atomic<bool> FAlone{false};
};

// Row Y of a strip starts once every strip has finished rows 0 .. Need[Y] - 1.
// Need[Y] covers both ways a row meets another:
// - a tap row R above Y must be finished everywhere: Need[Y] > R;
// - a row R below Y that Y reads must not be started anywhere before Y is
//   finished everywhere: Need[R] > Y.
// Each row is written only while it is the current row, so a read of a row
// above sees all of its new pixels and a read of a row below none of them,
// as in the one-thread order; within a row every pixel reads only itself.
// A row that reads itself at other columns is done whole by strip 0, after
// every strip has finished the rows above it and before any strip goes on.
TStrips::TStrips(int Width, int Height, int Count, const std::function<TTapRows(int Y)>& TapRows,
                 const std::function<void(int Y, int From, int To)>& Segment, std::chrono::nanoseconds Patience)
    : FWidth(Width), FHeight(Height), FCount(Count), FSegment(Segment), FPatience(Patience),
      FNeed(static_cast<size_t>(Height), 0), FWhole(static_cast<size_t>(Height), 0),
      FProgress(static_cast<size_t>(Count)), FStop(static_cast<size_t>(Count))
{
    for (int Y = 0; Y < Height; ++Y) {
        const TTapRows Taps = TapRows(Y);
        for (const int R : {Taps.Upper, Taps.Lower}) {
            if (R < Y)
                FNeed[size_t(Y)] = std::max(FNeed[size_t(Y)], R + 1);
            else if (R > Y)
                FNeed[size_t(R)] = std::max(FNeed[size_t(R)], Y + 1);
            else
                FWhole[size_t(Y)] = 1;
        }
    }
}

// A strip mostly waits for less than one row of another strip takes, far
// less than the kernel needs to put a thread to sleep and wake it, so it
// spins, giving way now and then to a thread that may need this processor.
// A wait longer than the patience means the other strip's thread is not
// running; a strip that spends more than a quarter of its time waiting, once
// it has run twenty times the patience, shows threads that take turns on
// fewer processors than they are (the processors are busy with other work).
// Either way the threads stop handing rows to each other, and strip 0
// finishes the pass by itself. A thread that is still being woken for the
// pass is given twenty times the patience, and the wait for it is not
// counted.
bool TStrips::AwaitStrip(int Other, int Rows, TWaiting& Waiting)
{
    using std::chrono::steady_clock;
    const TStrip& Strip = FProgress[size_t(Other)];
    if (Strip.Done.load(std::memory_order_acquire) >= Rows)
        return true;
    const bool Started = Strip.Started.load(std::memory_order_relaxed);
    const auto Patience = Started ? FPatience : 20 * FPatience;
    const auto Begin = steady_clock::now();
    for (;;) {
        for (int Spin = 0; Spin < 64; ++Spin) {
            if (FAlone.load(std::memory_order_relaxed))
                return false;
            if (Strip.Done.load(std::memory_order_acquire) >= Rows) {
                const auto End = steady_clock::now();
                if (Started)
                    Waiting.Waited += End - Begin;
                if (End - Waiting.Start > 20 * FPatience && 4 * Waiting.Waited > End - Waiting.Start)
                    FAlone.store(true, std::memory_order_relaxed);
                return true;
            }
            _mm_pause();
        }
        if (steady_clock::now() - Begin >= Patience) {
            FAlone.store(true, std::memory_order_relaxed);
            return false;
        }
        std::this_thread::yield();
    }
}

bool TStrips::AwaitOthers(int Strip, int Rows, TWaiting& Waiting)
{
    for (int Other = 0; Other < FCount; ++Other)
        if (Other != Strip && !AwaitStrip(Other, Rows, Waiting))
            return false;
    return true;
}

// A strip goes down the rows until it has done them all or the pass goes on
// alone; then it tells strip 0 the row it stopped before (Height when done).
void TStrips::Run(int Strip)
{
    FProgress[size_t(Strip)].Started.store(true, std::memory_order_relaxed);
    TWaiting Waiting;
    int Y = 0;
    for (; Y < FHeight && !FAlone.load(std::memory_order_relaxed); ++Y) {
        if (!FWhole[size_t(Y)]) {
            if (!AwaitOthers(Strip, FNeed[size_t(Y)], Waiting))
                break;
            FSegment(Y, From(Strip), From(Strip + 1));
        } else if (Strip == 0) {
            if (!AwaitOthers(Strip, Y, Waiting))
                break;
            FSegment(Y, 0, FWidth);
        } else if (!AwaitStrip(0, Y + 1, Waiting)) {
            break;
        }
        FProgress[size_t(Strip)].Done.store(Y + 1, std::memory_order_release);
    }
    if (Strip == 0)
        return FinishAlone(Y);
    FStop[size_t(Strip)].Row.store(Y, std::memory_order_release);
    FStop[size_t(Strip)].Row.notify_one();
}

// Strip 0, stopped before its row Y (Height when done), waits until every
// strip has stopped before a row of its own, having done the rows above it.
// When some have not done all, it does the rest row by row, each row's
// missing strips left to right: the order of a one-thread run of the strips,
// in which every row still finds its tap rows as the strips left them, since
// no strip started a row whose Need a stopped strip had not met.
void TStrips::FinishAlone(int Y)
{
    std::vector<int> Stop(static_cast<size_t>(FCount), Y);
    for (int Other = 1; Other < FCount; ++Other) {
        std::atomic<int>& Row = FStop[size_t(Other)].Row;
        for (int Seen = Row.load(std::memory_order_acquire); Seen < 0; Seen = Row.load(std::memory_order_acquire))
            Row.wait(Seen, std::memory_order_acquire);
        Stop[size_t(Other)] = Row.load(std::memory_order_acquire);
    }
    for (int Row = *std::min_element(Stop.begin(), Stop.end()); Row < FHeight; ++Row) {
        if (FWhole[size_t(Row)]) {
            if (Row >= Stop[0])
                FSegment(Row, 0, FWidth);
            continue;
        }
        for (int Strip = 0; Strip < FCount; ++Strip)
            if (Row >= Stop[size_t(Strip)])
                FSegment(Row, From(Strip), From(Strip + 1));
    }
}

}  // namespace

void RunInPlaceRows(TThreadPool& Pool, int Width, int Height, const std::function<TTapRows(int Y)>& TapRows,
                    const std::function<void(int Y, int From, int To)>& Segment, std::chrono::nanoseconds Patience)
{
    const int Count = Pool.PartsFor(int64_t(Width) * Height, Width / MinStripWidth);
    if (Count <= 1) {
        for (int Y = 0; Y < Height; ++Y)
            Segment(Y, 0, Width);
        return;
    }
    TStrips Strips(Width, Height, Count, TapRows, Segment, Patience);
    Pool.Run(Count, [&Strips](int Strip) { Strips.Run(Strip); });
}
