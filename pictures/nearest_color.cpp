/*
 * Finds the nearest table entry for a pixel in three layers. Index's cache falls back to Search,
 * which scans only the candidates of the pixel's cell. BuildCell fills those candidates lazily,
 * appending them to the shared FCandidates, where FCellStart and FCellCount mark each cell's
 * slice. SearchAll scans the whole table and gives the result Search must equal.
 */
#include "pictures/nearest_color.h"

#include <algorithm>
#include <climits>

namespace {

int Distance(const TRGBQuad& Entry, TPixel Pixel)
{
    const int DR = int(Entry.Red) - Pixel.R;
    const int DG = int(Entry.Green) - Pixel.G;
    const int DB = int(Entry.Blue) - Pixel.B;
    return DR * DR + DG * DG + DB * DB;
}

// Least and greatest squared distance along one axis from Value to [Low, High].
int AxisMin(int Value, int Low, int High)
{
    const int D = Value < Low ? Low - Value : Value > High ? Value - High : 0;
    return D * D;
}

int AxisMax(int Value, int Low, int High)
{
    const int D = std::max(Value - Low, High - Value);
    return D * D;
}

}  // namespace

TNearestColor::TNearestColor(const std::vector<TRGBQuad>& Table)
    : FTable(Table),
      FCellStart(size_t(CellsPerSide) * CellsPerSide * CellsPerSide, -1),
      FCellCount(FCellStart.size(), 0),
      FCacheKeys(size_t(1) << CacheBits, UINT32_MAX),
      FCacheIndices(size_t(1) << CacheBits, 0)
{
}

uint8_t TNearestColor::SearchAll(const std::vector<TRGBQuad>& Table, TPixel Pixel)
{
    int Best = INT_MAX;
    size_t BestIndex = 0;
    for (size_t I = 0; I < Table.size(); ++I) {
        const int D = Distance(Table[I], Pixel);
        if (D < Best) {
            Best = D;
            BestIndex = I;
        }
    }
    return uint8_t(BestIndex);
}

void TNearestColor::BuildCell(int Cell)
{
    const int Size = 1 << CellBits;
    // Cell packs the red, green and blue cell numbers in 5 bits each, red highest; cell 33 gives
    // R0 0, G0 8 and B0 8.
    const int R0 = (Cell >> (2 * (8 - CellBits))) << CellBits;
    const int G0 = ((Cell >> (8 - CellBits)) & (CellsPerSide - 1)) << CellBits;
    const int B0 = (Cell & (CellsPerSide - 1)) << CellBits;
    // Threshold is the least worst-case squared distance from any entry to the cell. Every colour
    // in the cell therefore has an entry at most this far away, so an entry whose best case
    // exceeds it can never be nearest.
    int Threshold = INT_MAX;
    for (const TRGBQuad& E : FTable) {
        const int Far = AxisMax(E.Red, R0, R0 + Size - 1) + AxisMax(E.Green, G0, G0 + Size - 1) +
                        AxisMax(E.Blue, B0, B0 + Size - 1);
        Threshold = std::min(Threshold, Far);
    }
    FCellStart[size_t(Cell)] = int32_t(FCandidates.size());
    for (size_t I = 0; I < FTable.size(); ++I) {
        const TRGBQuad& E = FTable[I];
        const int Near = AxisMin(E.Red, R0, R0 + Size - 1) + AxisMin(E.Green, G0, G0 + Size - 1) +
                         AxisMin(E.Blue, B0, B0 + Size - 1);
        // Using <= keeps entries that tie the threshold, so a tie can still resolve to the lowest
        // index.
        if (Near <= Threshold)
            FCandidates.push_back(uint8_t(I));
    }
    FCellCount[size_t(Cell)] = uint16_t(size_t(int32_t(FCandidates.size()) - FCellStart[size_t(Cell)]));
}

uint8_t TNearestColor::Search(TPixel Pixel)
{
    const int Cell = (Pixel.R >> CellBits) << (2 * (8 - CellBits)) | (Pixel.G >> CellBits) << (8 - CellBits) |
                     (Pixel.B >> CellBits);
    if (FCellStart[size_t(Cell)] < 0)
        BuildCell(Cell);
    const uint8_t* Candidate = FCandidates.data() + FCellStart[size_t(Cell)];
    const int Count = FCellCount[size_t(Cell)];
    int Best = INT_MAX;
    uint8_t BestIndex = 0;
    for (int I = 0; I < Count; ++I) {
        const int D = Distance(FTable[Candidate[I]], Pixel);
        // Strict < keeps the first of equal distances, and candidates are stored in index order,
        // so the lowest index wins as in SearchAll.
        if (D < Best) {
            Best = D;
            BestIndex = Candidate[I];
        }
    }
    return BestIndex;
}
