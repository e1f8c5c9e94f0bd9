// Resize: scaling by pixel replication.
#include <cstring>
#include <new>
#include <vector>

#include "pixel/errors.h"
#include "pixel/fast_bmp.h"

namespace {

// The source position (column or row) that lands on each of DestLength
// destination positions. With F = DestLength / SourceLength as single, source
// position x is written at Trunc(x * F) and the Trunc(F) positions after it;
// a later source position overwrites an earlier one. Consecutive start
// positions differ by at most Trunc(F) + 1, so no gap opens; only for very
// long axes can F's rounding leave the last positions unreached, and those
// repeat the last position written instead of staying black.
std::vector<int> ReplicationMap(int SourceLength, int DestLength)
{
    const float F = float(static_cast<long double>(DestLength) / SourceLength);
    const long long Copies = static_cast<long long>(F) + 1;
    std::vector<int> Map(size_t(DestLength), -1);
    for (int X = 0; X < SourceLength; ++X) {
        const long long Start = static_cast<long long>(static_cast<long double>(X) * F);
        for (long long P = Start; P < Start + Copies && P < DestLength; ++P)
            Map[size_t(P)] = X;
    }
    for (size_t P = 1; P < Map.size(); ++P)
        if (Map[P] < 0)
            Map[P] = Map[P - 1];
    return Map;
}

}  // namespace

void TFastBmp::Resize(TFastBmp& Dest) const
{
    if (Dest.FWidth == 0 || Dest.FHeight == 0)
        return;
    // An equal size passes through unchanged, gap bytes included.
    if (Dest.FWidth == FWidth && Dest.FHeight == FHeight) {
        std::memcpy(Dest.Bits(), Bits(), size_t(FSize));
        return;
    }
    try {
        const std::vector<int> Columns = ReplicationMap(FWidth, Dest.FWidth);
        const std::vector<int> Rows = ReplicationMap(FHeight, Dest.FHeight);
        std::vector<TPixel> Line(size_t(Dest.FWidth));
        // Each needed source row is scaled into the line once and written to
        // every destination row it covers.
        for (int Y = 0; Y < Dest.FHeight; ++Y) {
            if (Y == 0 || Rows[size_t(Y)] != Rows[size_t(Y) - 1]) {
                const TPixel* Source = Row(Rows[size_t(Y)]);
                for (size_t X = 0; X < Line.size(); ++X)
                    Line[X] = Source[Columns[X]];
            }
            Dest.PutRow(Y, Line.data());
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}
