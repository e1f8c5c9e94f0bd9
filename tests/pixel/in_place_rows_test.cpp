// The in-place row pass shared among threads by strips of columns, against
// the same pass row after row on one thread, for every kind of tap rows:
// rows far above and below, the row itself, and rows read by many others.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "pixel/in_place_rows.h"
#include "pixel/thread_pool.h"

namespace {

using TRows = std::vector<std::vector<uint32_t>>;

// Each value becomes a mix of itself and values at scattered columns of its
// tap rows; a row that is its own tap row reads itself at those columns too,
// so its order matters. Every value that a pass reads in another state than
// the one-thread order gives changes the result.
void Mix(TRows& Rows, const std::vector<TTapRows>& Taps, int Y, int From, int To)
{
    const int W = int(Rows[0].size());
    const std::vector<uint32_t>& Upper = Rows[size_t(Taps[size_t(Y)].Upper)];
    const std::vector<uint32_t>& Lower = Rows[size_t(Taps[size_t(Y)].Lower)];
    std::vector<uint32_t>& Out = Rows[size_t(Y)];
    for (int X = From; X < To; ++X)
        Out[size_t(X)] = Out[size_t(X)] * 2654435761u + Upper[size_t((X * 7 + 3) % W)] * 40503u +
                         Upper[size_t(W - 1 - X)] + Lower[size_t((X + W / 2) % W)] * 97u + Lower[size_t(X)];
}

// Each case runs with strips that wait for each other as long as it takes
// (the rows go to every strip), as long as the engine lets them, and not at
// all (strip 0 finishes alone from wherever the strips stop).
TEST(InPlaceRows, StripsGiveTheOneThreadResult)
{
    using namespace std::chrono_literals;
    std::mt19937 Gen(41);
    TThreadPool OneThread(1, 1);
    for (int Threads : {2, 3, 5}) {
        TThreadPool Pool(Threads, 1);
        for (auto [W, H] : {std::pair{64, 1}, {65, 2}, {97, 3}, {128, 10}, {200, 37}, {333, 64}})
            for (int Round = 0; Round < 6; ++Round) {
                // Tap rows near the row (as the effects have them) or anywhere.
                std::uniform_int_distribution<int> Any(0, H - 1), Near(-3, 3);
                std::vector<TTapRows> Taps;
                for (int Y = 0; Y < H; ++Y) {
                    const auto Pick = [&] { return Round % 2 ? Any(Gen) : std::clamp(Y + Near(Gen), 0, H - 1); };
                    Taps.push_back(TTapRows{Pick(), Pick()});
                }
                const auto TapRows = [&Taps](int Y) { return Taps[size_t(Y)]; };
                TRows Start(static_cast<size_t>(H), std::vector<uint32_t>(static_cast<size_t>(W)));
                for (auto& Row : Start)
                    for (auto& V : Row)
                        V = Gen();
                TRows Want = Start;
                RunInPlaceRows(OneThread, W, H, TapRows,
                               [&](int Y, int From, int To) { Mix(Want, Taps, Y, From, To); });
                for (const std::chrono::nanoseconds Patience : {std::chrono::nanoseconds(1s), InPlacePatience, 0ns}) {
                    TRows Got = Start;
                    std::mutex Lock;
                    std::set<std::pair<int, int>> Strips;
                    RunInPlaceRows(
                        Pool, W, H, TapRows,
                        [&](int Y, int From, int To) {
                            Mix(Got, Taps, Y, From, To);
                            const std::lock_guard Guard(Lock);
                            Strips.insert({From, To});
                        },
                        Patience);
                    ASSERT_EQ(Got, Want) << W << "x" << H << ", " << Threads << " threads, round " << Round
                                         << ", patience " << Patience.count() << " ns";
                    if (Patience < 1s)
                        continue;
                    // Only rows that read themselves are done whole.
                    bool AnyShared = false;
                    for (int Y = 0; Y < H; ++Y)
                        AnyShared |= Taps[size_t(Y)].Upper != Y && Taps[size_t(Y)].Lower != Y;
                    EXPECT_EQ(Strips.size() > 1, AnyShared) << W << "x" << H << ", round " << Round;
                }
            }
    }
}

}  // namespace
