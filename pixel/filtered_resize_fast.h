// The fast passes of FilteredResize: the same bytes as the reference passes,
// with each accumulation step in double precision instead of extended.
//
// Why double gives the same singles. One step computes x = Value * Weight + Acc
// exactly (a real number); the reference stores R24(R64(x)), R64 rounding to
// the 64-bit significand of extended precision and R24 to single, both to
// nearest with ties to even. Value * Weight has at most 8 + 24 significant
// bits and is exact in double, so the double sum is S = R53(x), and the fast
// path stores R24(S).
//
// Lemma: for a precision q >= 25, if R_q(x) is not a midpoint between two
// adjacent singles, then R24(R_q(x)) = R24(x). Let f = R24(x) and m-, m+ the
// midpoints below and above f. If x equalled a midpoint, R_q(x) = x would be
// one (midpoints have 25 significant bits), so m- < x < m+. Both midpoints
// are representable with q bits and rounding is monotonic, so
// m- <= R_q(x) <= m+; neither end is R_q(x), and R_q(x) lies strictly between
// them, where every value rounds to f.
//
// If S = R53(x) is not a midpoint, then R24(S) = R24(x) by the lemma, and
// R64(x) is no midpoint m either: otherwise |x - m| <= ulp64(m) / 2 <
// ulp53(m) / 2, and as m has 25 significant bits it is a double with evenly
// spaced doubles around it (it lies 2^28 ulp53(m) or more from any power of
// two), so R53(x) = m. Hence R24(R64(x)) = R24(x) = R24(S). If S is a
// midpoint but the double sum was exact (S = x), then R64(x) = x as well and
// both paths store R24(x). Only a midpoint reached by an inexact double sum
// can part the paths; such a step is flagged, and the fast passes compute
// its pixel again along the reference path. With all weights positive the
// sum's exactness is the Fast2Sum test: S - max(p, Acc) = min(p, Acc).
// Neither happens in practice, but nothing rules them out.
//
// The midpoint test reads S's bits: a single keeps the top 24 of the 53
// significant bits, so S is a midpoint when its low 29 bits are 1 followed by
// 28 zeros. That holds only while S is in the normal range of singles, which
// every step keeps when all weights lie in [2^-126, 2^64]: the weights are
// then positive, so every non-zero accumulator is at least the smallest
// weight, and at most 255 times their sum, far below 2^128. Tap lists with
// other weights (another filter) take the reference passes.
//
// Most tap lists need no test at all, because every sum of theirs is exact
// in double. Let Wmin be the smallest weight of a list. Every product is a
// multiple of G = ulp24(Wmin), a power of two >= Wmin * 2^-24, and a single
// rounded from a multiple of G is again one, so every sum x is a multiple of
// G. Each step's roundings raise the accumulator by a factor of at most
// (1 + 2^-23), so over at most 2^22 taps it stays below 2 * 255 * (sum of
// the weights). For a precision of q bits: when that sum is at most
// 2^(q - 33) * Wmin, x < 2^(q - 24) * Wmin <= 2^q * G, so x has at most q
// significant bits and is exact in that precision. With q = 53, S = x =
// R64(x), and the paths agree at every step.
//
// A list whose sums are exact in extended precision (q = 64) needs no double
// at all. The reference stores R24(R64(x)) = R24(x), and a fused
// single-precision multiply-add of Value, Weight and Acc (exact operands:
// Value has 8 significant bits, Weight and Acc are singles) rounds the exact
// x once, to R24(x). The vector kernels take such lists sixteen or eight
// single lanes at a time, one fused step per tap; the compiler never fuses
// on its own (-ffp-contract=off), only these explicit steps do. The other
// lists, a few in a hundred with the B-spline, take the checked double steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pixel/taps.h"

// Whether the double sum S lies exactly midway between two adjacent singles.
inline bool IsSingleMidpoint(double S)
{
    uint64_t Bits;
    std::memcpy(&Bits, &S, sizeof Bits);
    return Bits << 35 == uint64_t(1) << 63;
}

// Whether the fast passes take these lists: every weight keeps the double
// steps in the range of the argument, and the taps fit 32-bit offsets.
bool SuitsFastPasses(const std::vector<TTapList>& Taps);

// Whether every sum over the list is exact with Bits significant bits, by
// the bound above: double (53) or extended (64) precision.
constexpr int DoubleBits = 53, ExtendedBits = 64;
bool SumsExactIn(const TTapList& Taps, int Bits);

// Acc + Value * Weight in double, rounded to single and back. Sets Redo when
// the step may differ from the reference step.
inline double CheckedStep(double Acc, uint8_t Value, double Weight, bool& Redo)
{
    const double P = Value * Weight;
    const double S = P + Acc;
    Redo |= IsSingleMidpoint(S) && S - (P > Acc ? P : Acc) != (P > Acc ? Acc : P);
    return double(float(S));
}

// The taps of one pass in flat arrays: the taps of list i are
// First[i] .. First[i + 1] - 1; Fused[i] tells whether list i takes fused
// single steps (its sums are exact in extended precision).
struct TFlatTaps {
    std::vector<int32_t> First;
    std::vector<uint8_t> Fused;
    std::vector<int32_t> Index;
    std::vector<float> Weight;

    explicit TFlatTaps(const std::vector<TTapList>& Taps);
};

// The vector kernels of the fast passes, one set per instruction set
// (filtered_resize_avx2.cpp, filtered_resize_avx512.cpp). They touch raw
// memory only, so nothing compiled for one instruction set is shared with
// code that runs where it is missing.
//
// The horizontal kernel takes eight source rows at a time as one line of
// singles (each holds its byte exactly): for each source pixel x, the blue,
// green and red of the eight rows (row r's at 24x + 3r).
constexpr int KernelRows = 8;

struct TFastKernels {
    // Count bytes (a multiple of 8) as singles: the line from its bytes.
    void (*ToSingles)(const uint8_t* Bytes, size_t Count, float* Line);
    // The line into Out[r] of Lists pixels each, through the taps of the
    // lists. Marks in Redo[i] the pixels i whose steps may differ from the
    // reference in some row, to be computed again; gives whether there is any.
    bool (*HorizontalRows)(const float* Line, uint8_t* const* Out, int Lists, const int32_t* First,
                           const uint8_t* Fused, const int32_t* Index, const float* Weight, uint8_t* Redo);
    // One destination row of Length bytes from rows Base + Index[t] * Stride
    // with Weight[t], t = 0 .. Taps - 1, into Out; Acc and Out hold Length
    // rounded up to 16. Unless the list is Fused, gives false, with Out
    // unfinished, when a step may differ from the reference.
    bool (*VerticalRow)(const uint8_t* Base, ptrdiff_t Stride, int Length, const int32_t* Index, const float* Weight,
                        int Taps, bool Fused, float* Acc, uint8_t* Out);
};

extern const TFastKernels Avx2Kernels;
extern const TFastKernels Avx512Kernels;
