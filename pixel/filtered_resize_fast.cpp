// The fast passes of FilteredResize: portable double-precision passes, and
// the drivers of the vector kernels. All give the reference passes' bytes.
#include "pixel/filtered_resize_fast.h"

#include <algorithm>
#include <cmath>

#include "pixel/filter_accumulate.h"
#include "pixel/filtered_resize.h"

bool SuitsFastPasses(const std::vector<TTapList>& Taps)
{
    const float Low = 0x1p-126f, High = 0x1p64f;
    size_t Count = 0;
    for (const TTapList& List : Taps) {
        Count += List.size();
        for (const TTap& Tap : List)
            if (!(Tap.Weight >= Low && Tap.Weight <= High))
                return false;
    }
    return Count <= size_t(INT32_MAX);
}

bool SumsExactIn(const TTapList& Taps, int Bits)
{
    if (Taps.empty() || Taps.size() > (size_t(1) << 22))
        return Taps.empty();
    long double Sum = 0;
    float Smallest = Taps[0].Weight;
    for (const TTap& Tap : Taps) {
        Sum += Tap.Weight;
        Smallest = std::min(Smallest, Tap.Weight);
    }
    return Sum <= std::ldexp(1.0L, Bits - 33) * Smallest;
}

TFlatTaps::TFlatTaps(const std::vector<TTapList>& Taps)
{
    First.reserve(Taps.size() + 1);
    First.push_back(0);
    Fused.reserve(Taps.size());
    for (const TTapList& List : Taps) {
        Fused.push_back(SumsExactIn(List, ExtendedBits));
        for (const TTap& Tap : List) {
            Index.push_back(Tap.Index);
            Weight.push_back(Tap.Weight);
        }
        First.push_back(int32_t(Index.size()));
    }
}

namespace {

// One step of a list that needs the test (Checked) or one whose sums are all
// exact in double.
template <bool Checked>
inline double PortableStep(double Acc, uint8_t Value, double Weight, bool& Redo)
{
    if constexpr (Checked)
        return CheckedStep(Acc, Value, Weight, Redo);
    return double(float(Value * Weight + Acc));
}

template <bool Checked>
TPixel HorizontalPixel(const TPixel* Source, const TTapList& Taps)
{
    double B = 0.0, G = 0.0, R = 0.0;
    bool Redo = false;
    for (const TTap& Tap : Taps) {
        const TPixel P = Source[Tap.Index];
        B = PortableStep<Checked>(B, P.B, Tap.Weight, Redo);
        G = PortableStep<Checked>(G, P.G, Tap.Weight, Redo);
        R = PortableStep<Checked>(R, P.R, Tap.Weight, Redo);
    }
    if (Redo)
        return AccumulatePixel(Taps, [Source](int32_t Index) { return Source[Index]; });
    return TPixel{ChannelByte(float(B)), ChannelByte(float(G)), ChannelByte(float(R))};
}

// Scratch of a vertical pass: one accumulator and one flag per byte of a row.
struct TRowScratch {
    std::vector<float> Acc;
    std::vector<uint8_t> Redo;
    explicit TRowScratch(int Length) : Acc(size_t(Length)), Redo(size_t(Length)) {}
};

template <bool Checked>
void VerticalSteps(const TFastBmp& In, const TTapList& Taps, TRowScratch& Scratch, size_t Length)
{
    for (const TTap& Tap : Taps) {
        const uint8_t* Row = reinterpret_cast<const uint8_t*>(In.Row(Tap.Index));
        for (size_t B = 0; B < Length; ++B) {
            bool Redo = false;
            Scratch.Acc[B] = float(PortableStep<Checked>(Scratch.Acc[B], Row[B], Tap.Weight, Redo));
            Scratch.Redo[B] |= uint8_t(Redo);
        }
    }
}

// Destination row Out from In's rows, along the rows: every byte of a row is
// one independent accumulator.
void VerticalRow(const TFastBmp& In, const TTapList& Taps, TRowScratch& Scratch, TPixel* Out, int Width)
{
    const size_t Length = size_t(Width) * 3;
    std::fill_n(Scratch.Acc.begin(), Length, 0.0f);
    std::fill_n(Scratch.Redo.begin(), Length, uint8_t(0));
    if (SumsExactIn(Taps, DoubleBits))
        VerticalSteps<false>(In, Taps, Scratch, Length);
    else
        VerticalSteps<true>(In, Taps, Scratch, Length);
    for (int K = 0; K < Width; ++K) {
        const size_t B = size_t(K) * 3;
        if (Scratch.Redo[B] | Scratch.Redo[B + 1] | Scratch.Redo[B + 2])
            Out[K] = AccumulatePixel(Taps, [&In, K](int32_t Index) { return In.Row(Index)[K]; });
        else
            Out[K] =
                TPixel{ChannelByte(Scratch.Acc[B]), ChannelByte(Scratch.Acc[B + 1]), ChannelByte(Scratch.Acc[B + 2])};
    }
}

void HorizontalPortable(const TFastBmp& In, TFastBmp& Out, const std::vector<TTapList>& Taps, TPassRows Rows)
{
    if (!SuitsFastPasses(Taps))
        return ReferencePasses.Horizontal(In, Out, Taps, Rows);
    std::vector<uint8_t> Exact;
    for (const TTapList& List : Taps)
        Exact.push_back(SumsExactIn(List, DoubleBits));
    for (int Y = Rows.First; Y < Rows.Last; ++Y) {
        const TPixel* Source = In.Row(Y);
        TPixel* Line = Out.Row(Y);
        for (size_t I = 0; I < Taps.size(); ++I)
            Line[I] = Exact[I] ? HorizontalPixel<false>(Source, Taps[I]) : HorizontalPixel<true>(Source, Taps[I]);
    }
}

void VerticalPortable(const TFastBmp& In, TFastBmp& Out, const std::vector<TTapList>& Taps, TPassRows Rows)
{
    if (!SuitsFastPasses(Taps))
        return ReferencePasses.Vertical(In, Out, Taps, Rows);
    TRowScratch Scratch(Out.Width() * 3);
    for (size_t I = size_t(Rows.First); I < size_t(Rows.Last); ++I)
        VerticalRow(In, Taps[I], Scratch, Out.Row(int(I)), Out.Width());
}

// The bytes of the kernels' line of eight rows: Bytes[24x + 3r + c] is
// channel c of pixel x of Row[r].
void InterleaveRows(const uint8_t* const* Row, int Width, uint8_t* Bytes)
{
    // Four bytes move at a time; the fourth lands where the next row's (or
    // the next pixel's) first byte goes next. A row's last pixel moves three:
    // its fourth byte may lie past the picture's memory.
    for (int X = 0; X + 1 < Width; ++X)
        for (int R = 0; R < KernelRows; ++R)
            std::memcpy(Bytes + (ptrdiff_t(X) * KernelRows + R) * 3, Row[R] + ptrdiff_t(X) * 3, 4);
    for (int R = 0; R < KernelRows && Width > 0; ++R)
        std::memcpy(Bytes + (ptrdiff_t(Width - 1) * KernelRows + R) * 3, Row[R] + ptrdiff_t(Width - 1) * 3, 3);
}

// Eight source rows at a time share each tap list; a last group of fewer
// rows repeats its last row. The line takes 120 bytes per source pixel, so
// very wide sources take the portable pass instead.
template <const TFastKernels& Kernels>
void HorizontalVector(const TFastBmp& In, TFastBmp& Out, const std::vector<TTapList>& Taps, TPassRows Rows)
{
    if (!SuitsFastPasses(Taps))
        return ReferencePasses.Horizontal(In, Out, Taps, Rows);
    if (In.Width() > (1 << 18))
        return PortablePasses.Horizontal(In, Out, Taps, Rows);
    constexpr int Group = KernelRows;
    const TFlatTaps Flat(Taps);
    const int Lists = Out.Width();
    const size_t LineLength = size_t(In.Width()) * 3 * Group;
    std::vector<uint8_t> Bytes(LineLength);
    std::vector<float> Line(LineLength);
    std::vector<uint8_t> Redo(static_cast<size_t>(Lists));
    for (int Y = Rows.First; Y < Rows.Last; Y += Group) {
        const int Count = std::min(Group, Rows.Last - Y);
        const uint8_t* Source[Group];
        uint8_t* Target[Group];
        for (int R = 0; R < Group; ++R) {
            const int SourceRow = Y + std::min(R, Count - 1);
            Source[R] = reinterpret_cast<const uint8_t*>(In.Row(SourceRow));
            Target[R] = reinterpret_cast<uint8_t*>(Out.Row(SourceRow));
        }
        InterleaveRows(Source, In.Width(), Bytes.data());
        Kernels.ToSingles(Bytes.data(), LineLength, Line.data());
        if (!Kernels.HorizontalRows(Line.data(), Target, Lists, Flat.First.data(), Flat.Fused.data(), Flat.Index.data(),
                                    Flat.Weight.data(), Redo.data()))
            continue;
        for (int I = 0; I < Lists; ++I)
            if (Redo[size_t(I)])
                for (int R = 0; R < Count; ++R) {
                    const TPixel* Row = In.Row(Y + R);
                    Out.Row(Y + R)[I] = AccumulatePixel(Taps[size_t(I)], [Row](int32_t Index) { return Row[Index]; });
                }
    }
}

template <const TFastKernels& Kernels>
void VerticalVector(const TFastBmp& In, TFastBmp& Out, const std::vector<TTapList>& Taps, TPassRows Rows)
{
    if (!SuitsFastPasses(Taps))
        return ReferencePasses.Vertical(In, Out, Taps, Rows);
    const TFlatTaps Flat(Taps);
    const int Length = Out.Width() * 3;
    TRowScratch Scratch(Length);
    std::vector<float> Acc(size_t(Length + 15) & ~size_t(15));
    std::vector<uint8_t> Line(Acc.size());
    for (size_t I = size_t(Rows.First); I < size_t(Rows.Last); ++I) {
        const int32_t First = Flat.First[I];
        TPixel* Target = Out.Row(int(I));
        if (Kernels.VerticalRow(In.Bits(), In.Stride(), Length, Flat.Index.data() + First, Flat.Weight.data() + First,
                                Flat.First[I + 1] - First, Flat.Fused[I], Acc.data(), Line.data()))
            std::memcpy(Target, Line.data(), size_t(Length));
        else
            VerticalRow(In, Taps[I], Scratch, Target, Out.Width());
    }
}

}  // namespace

const TFilterPasses PortablePasses{HorizontalPortable, VerticalPortable};
const TFilterPasses Avx2Passes{HorizontalVector<Avx2Kernels>, VerticalVector<Avx2Kernels>};
const TFilterPasses Avx512Passes{HorizontalVector<Avx512Kernels>, VerticalVector<Avx512Kernels>};

const TFilterPasses& PassesFor(TCpuLevel Level)
{
    switch (Level) {
    case TCpuLevel::Avx512: return Avx512Passes;
    case TCpuLevel::Avx2: return Avx2Passes;
    case TCpuLevel::Portable: return PortablePasses;
    case TCpuLevel::Reference: break;
    }
    return ReferencePasses;
}
