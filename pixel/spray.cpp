#include "pixel/spray.h"

#include <algorithm>
#include <cstdint>

#include "pixel/cpu_level.h"
#include "pixel/engine_threads.h"
#include "pixel/random.h"

// Each pixel takes the pixel of a snapshot at a random offset of at most
// Amount - 1 columns and rows; an offset that leaves the picture keeps the
// pixel. Columns outer, rows inner, three draws per pixel in the order r, dx,
// dy, whether or not the pixel changes, so the generator's sequence is fixed.
void SprayReference(TFastBmp& B, int Amount, uint32_t& Generator)
{
    const int W = B.Width();
    const int H = B.Height();
    if (W == 0 || H == 0)
        return;
    const TFastBmp Snapshot = TFastBmp::CreateCopy(B);
    for (int X = 0; X < W; ++X)
        for (int Y = 0; Y < H; ++Y) {
            const int R = RandomFrom(Generator, Amount);
            const int SX = X + R - RandomFrom(Generator, 2 * R);
            const int SY = Y + R - RandomFrom(Generator, 2 * R);
            if (SX >= 0 && SX < W && SY >= 0 && SY < H)
                B.SetPixel(X, Y, Snapshot.GetPixel(SX, SY));
        }
}

namespace {

// Columns sprayed side by side: each has a generator state of its own, so a
// row of the group is written in one go rather than a column at a time.
constexpr int GroupColumns = 16;

// Columns From .. To - 1, the generator at the draws of column From.
void SprayColumns(TFastBmp& B, const TFastBmp& Snapshot, int Amount, int From, int To, uint32_t State)
{
    const int W = B.Width();
    const int H = B.Height();
    const TRandomJump Column = RandomJumpOver(3 * uint64_t(H));
    uint32_t States[GroupColumns];
    for (int First = From; First < To; First += GroupColumns) {
        const int Count = std::min(GroupColumns, To - First);
        for (int I = 0; I < Count; ++I) {
            States[I] = State;
            State = Column(State);
        }
        for (int Y = 0; Y < H; ++Y) {
            TPixel* Out = B.Row(Y);
            for (int I = 0; I < Count; ++I) {
                const int X = First + I;
                const int R = RandomFrom(States[I], Amount);
                const int SX = X + R - RandomFrom(States[I], 2 * R);
                const int SY = Y + R - RandomFrom(States[I], 2 * R);
                if (SX >= 0 && SX < W && SY >= 0 && SY < H)
                    Out[X] = Snapshot.GetPixel(SX, SY);
            }
        }
    }
}

}  // namespace

// The draws of pixel (x, y) are draws 3 (x H + y) .. 3 (x H + y) + 2 after
// the call starts, and a pixel reads only the snapshot, so any column can be
// done at any time from the state that jumps over the draws of the columns
// before it. Strips of columns go to the threads, each strip in groups of
// columns row by row; the generator ends where the draws of all pixels leave
// it.
void SprayWith(TThreadPool& Pool, TFastBmp& B, int Amount, uint32_t& Generator)
{
    const int W = B.Width();
    const int H = B.Height();
    if (W == 0 || H == 0)
        return;
    const TFastBmp Snapshot = TFastBmp::CreateCopy(B);
    const uint32_t Start = Generator;
    const int Strips = Pool.PartsFor(int64_t(W) * H, W);
    Pool.Run(Strips, [&](int Strip) {
        const int From = int(int64_t(W) * Strip / Strips);
        const int To = int(int64_t(W) * (Strip + 1) / Strips);
        SprayColumns(B, Snapshot, Amount, From, To, RandomJumpOver(3 * uint64_t(H) * uint64_t(From))(Start));
    });
    Generator = RandomJumpOver(3 * uint64_t(W) * uint64_t(H))(Start);
}

void TFastBmp::Spray(int Amount)
{
    Spray(Amount, RandSeed);
}

void TFastBmp::Spray(int Amount, uint32_t& Generator)
{
    if (EngineCpuLevel() == TCpuLevel::Reference)
        return SprayReference(*this, Amount, Generator);
    SprayWith(EnginePool(), *this, Amount, Generator);
}
