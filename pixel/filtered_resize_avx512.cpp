// The AVX-512 kernels of FilteredResize's fast passes: lists whose sums are
// all exact in extended precision in fused single steps, sixteen lanes at a
// time; the others in the double steps of filtered_resize_fast.h, eight
// lanes at a time. Only raw memory crosses the boundary of this file.

// GCC 12's AVX-512 headers trip its own uninitialised-value warnings (the
// undefined vectors that unmasked intrinsics pass along); they are false.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "pixel/filtered_resize_fast.h"

namespace {

// Acc <- single(Acc + Value * Weight) in each lane, in double; a lane whose
// double sum is an inexact midpoint between singles sets its flag (see
// filtered_resize_fast.h). For lists that are not fused.
inline void Step(__m512d& Acc, __mmask8& Flag, __m512d Value, __m512d Weight)
{
    const __m512d P = _mm512_mul_pd(Value, Weight);
    const __m512d S = _mm512_add_pd(P, Acc);
    const __m512i Low = _mm512_slli_epi64(_mm512_castpd_si512(S), 35);
    const __mmask8 Midpoint = _mm512_cmpeq_epi64_mask(Low, _mm512_set1_epi64(INT64_MIN));
    const __m512d Error = _mm512_sub_pd(_mm512_sub_pd(S, _mm512_max_pd(P, Acc)), _mm512_min_pd(P, Acc));
    Flag |= _mm512_mask_cmp_pd_mask(Midpoint, Error, _mm512_setzero_pd(), _CMP_NEQ_UQ);
    Acc = _mm512_cvtps_pd(_mm512_cvtpd_ps(S));
}

// Eight accumulators as bytes in the low 8 bytes: clamped to 0 .. 255 and
// rounded to nearest with ties to even.
inline __m128i Bytes(__m512d Acc)
{
    const __m512d Rounded = _mm512_roundscale_pd(Acc, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512d Clamped = _mm512_min_pd(_mm512_max_pd(Rounded, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
    return _mm256_cvtepi32_epi8(_mm512_cvtpd_epi32(Clamped));
}

// Sixteen and eight single accumulators as bytes, the same way.
inline __m128i Bytes(__m512 Acc)
{
    const __m512 Rounded = _mm512_roundscale_ps(Acc, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512 Clamped = _mm512_min_ps(_mm512_max_ps(Rounded, _mm512_setzero_ps()), _mm512_set1_ps(255.0f));
    return _mm512_cvtepi32_epi8(_mm512_cvtps_epi32(Clamped));
}

inline __m128i Bytes(__m256 Acc)
{
    const __m256 Rounded = _mm256_roundscale_ps(Acc, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 Clamped = _mm256_min_ps(_mm256_max_ps(Rounded, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    return _mm256_cvtepi32_epi8(_mm256_cvtps_epi32(Clamped));
}

// Eight bytes as doubles, without the conversion unit: each byte goes into
// the low bits of 2^52, which is then subtracted.
inline __m512d EightBytes(__m128i Eight)
{
    const __m512i Wide = _mm512_or_si512(_mm512_cvtepu8_epi64(Eight), _mm512_set1_epi64(0x4330000000000000));
    return _mm512_sub_pd(_mm512_castsi512_pd(Wide), _mm512_set1_pd(0x1p52));
}

// Sixteen bytes as singles.
inline __m512 SixteenBytes(__m128i Sixteen)
{
    return _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(Sixteen));
}

// The 24 bytes of pixel I in the eight rows, row r's at 3r, from Eight;
// Stored is 4 except for a row's last pixel, whose fourth byte would pass
// the row's end.
inline void StoreRows(const uint8_t* Eight, uint8_t* const* Out, int I, size_t Stored)
{
    // Sizes the compiler knows make single moves.
    if (Stored == 4) {
        for (int R = 0; R < KernelRows; ++R)
            std::memcpy(Out[R] + size_t(I) * 3, Eight + 3 * R, 4);
    } else {
        for (int R = 0; R < KernelRows; ++R)
            std::memcpy(Out[R] + size_t(I) * 3, Eight + 3 * R, 3);
    }
}

inline size_t StoredOf(int I, int Lists)
{
    return I + 1 < Lists ? 4 : 3;
}

// One tap of one destination pixel in all eight rows, in double.
inline void Tap(__m512d& A0, __m512d& A1, __m512d& A2, __mmask8& Flag, const float* Line, int32_t Index,
                const float* Weight)
{
    const __m512d W = _mm512_set1_pd(double(*Weight));
    const float* P = Line + ptrdiff_t(Index) * 3 * KernelRows;
    Step(A0, Flag, _mm512_cvtps_pd(_mm256_loadu_ps(P)), W);
    Step(A1, Flag, _mm512_cvtps_pd(_mm256_loadu_ps(P + 8)), W);
    Step(A2, Flag, _mm512_cvtps_pd(_mm256_loadu_ps(P + 16)), W);
}

inline void StoreEight(__m512d A0, __m512d A1, __m512d A2, uint8_t* const* Out, int I, size_t Stored)
{
    uint8_t Eight[32] = {};
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Eight), Bytes(A0));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Eight + 8), Bytes(A1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Eight + 16), Bytes(A2));
    StoreRows(Eight, Out, I, Stored);
}

// Destination pixels I and I + 1 of lists that are not fused, in all eight
// rows, side by side so that their six chains of dependent steps overlap.
// Marks Redo[I], Redo[I + 1].
void PixelPair(const float* Line, uint8_t* const* Out, int Lists, int I, const int32_t* First, const int32_t* Index,
               const float* Weight, uint8_t* Redo)
{
    __m512d A0 = _mm512_setzero_pd(), A1 = A0, A2 = A0, B0 = A0, B1 = A0, B2 = A0;
    __mmask8 FlagA = 0, FlagB = 0;
    int32_t TA = First[I], TB = First[I + 1];
    const int32_t LastA = First[I + 1], LastB = First[I + 2];
    for (; TA < LastA && TB < LastB; ++TA, ++TB) {
        Tap(A0, A1, A2, FlagA, Line, Index[TA], Weight + TA);
        Tap(B0, B1, B2, FlagB, Line, Index[TB], Weight + TB);
    }
    for (; TA < LastA; ++TA)
        Tap(A0, A1, A2, FlagA, Line, Index[TA], Weight + TA);
    for (; TB < LastB; ++TB)
        Tap(B0, B1, B2, FlagB, Line, Index[TB], Weight + TB);
    StoreEight(A0, A1, A2, Out, I, 4);
    StoreEight(B0, B1, B2, Out, I + 1, StoredOf(I + 1, Lists));
    Redo[I] = FlagA != 0;
    Redo[I + 1] = FlagB != 0;
}

void Pixel(const float* Line, uint8_t* const* Out, int Lists, int I, const int32_t* First, const int32_t* Index,
           const float* Weight, uint8_t* Redo)
{
    __m512d A0 = _mm512_setzero_pd(), A1 = A0, A2 = A0;
    __mmask8 Flag = 0;
    for (int32_t T = First[I]; T < First[I + 1]; ++T)
        Tap(A0, A1, A2, Flag, Line, Index[T], Weight + T);
    StoreEight(A0, A1, A2, Out, I, StoredOf(I, Lists));
    Redo[I] = Flag != 0;
}

// Destination pixels I .. I + N - 1 of fused lists in all eight rows: one
// fused single step per tap for the first sixteen of a pixel's 24 values
// and one for the last eight. The pixels go side by side so that their
// chains of dependent steps overlap.
template <int N>
void FusedPixels(const float* Line, uint8_t* const* Out, int Lists, int I, const int32_t* First, const int32_t* Index,
                 const float* Weight)
{
    __m512 Low[N];
    __m256 High[N];
    int32_t Common = INT32_MAX;
#pragma GCC unroll 8
    for (int K = 0; K < N; ++K) {
        Low[K] = _mm512_setzero_ps();
        High[K] = _mm256_setzero_ps();
        Common = std::min(Common, First[I + K + 1] - First[I + K]);
    }
    const auto FusedStep = [&](int K, int32_t T) {
        const float* P = Line + ptrdiff_t(Index[T]) * 3 * KernelRows;
        const __m512 W = _mm512_set1_ps(Weight[T]);
        Low[K] = _mm512_fmadd_ps(_mm512_loadu_ps(P), W, Low[K]);
        High[K] = _mm256_fmadd_ps(_mm256_loadu_ps(P + 16), _mm512_castps512_ps256(W), High[K]);
    };
    for (int32_t S = 0; S < Common; ++S)
#pragma GCC unroll 8
        for (int K = 0; K < N; ++K)
            FusedStep(K, First[I + K] + S);
#pragma GCC unroll 8
    for (int K = 0; K < N; ++K) {
        for (int32_t T = First[I + K] + Common; T < First[I + K + 1]; ++T)
            FusedStep(K, T);
        uint8_t Eight[32];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Eight), Bytes(Low[K]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Eight + 16), Bytes(High[K]));
        StoreRows(Eight, Out, I + K, StoredOf(I + K, Lists));
    }
}

void ToSingles(const uint8_t* Bytes, size_t Count, float* Line)
{
    size_t I = 0;
    for (; I + 16 <= Count; I += 16)
        _mm512_storeu_ps(Line + I, SixteenBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes + I))));
    if (I < Count)
        _mm256_storeu_ps(Line + I, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Bytes + I)))));
}

bool HorizontalRows(const float* Line, uint8_t* const* Out, int Lists, const int32_t* First, const uint8_t* Fused,
                    const int32_t* Index, const float* Weight, uint8_t* Redo)
{
    // Fused lists go four at a time where four follow each other; a list
    // that is not takes its neighbour along into the double steps.
    constexpr int Four = 4;
    int I = 0;
    while (I < Lists) {
        if (I + Four <= Lists && Fused[I] && Fused[I + 1] && Fused[I + 2] && Fused[I + 3]) {
            FusedPixels<Four>(Line, Out, Lists, I, First, Index, Weight);
            std::fill_n(Redo + I, Four, uint8_t(0));
            I += Four;
        } else if (Fused[I]) {
            FusedPixels<1>(Line, Out, Lists, I, First, Index, Weight);
            Redo[I++] = 0;
        } else if (I + 1 < Lists) {
            PixelPair(Line, Out, Lists, I, First, Index, Weight, Redo);
            I += 2;
        } else {
            Pixel(Line, Out, Lists, I, First, Index, Weight, Redo);
            ++I;
        }
    }
    return std::any_of(Redo, Redo + Lists, [](uint8_t R) { return R != 0; });
}

// The double steps of a list that is not fused, a tap at a time over the row.
void CheckedSteps(const uint8_t* Base, ptrdiff_t Stride, int Length, const int32_t* Index, const float* Weight,
                  int Taps, float* Acc, __mmask8& Flag)
{
    // The last group is loaded under a mask: the bytes past the row's end
    // are neither read nor counted.
    const int Full = Length / 8;
    const __mmask16 Tail = __mmask16((1u << (Length % 8)) - 1);
    for (int T = 0; T < Taps; ++T) {
        const uint8_t* Row = Base + ptrdiff_t(Index[T]) * Stride;
        const __m512d W = _mm512_set1_pd(double(Weight[T]));
        const auto Group = [&](int G, __m128i Eight) {
            __m512d A = _mm512_cvtps_pd(_mm256_loadu_ps(Acc + 8 * G));
            Step(A, Flag, EightBytes(Eight), W);
            _mm256_storeu_ps(Acc + 8 * G, _mm512_cvtpd_ps(A));
        };
        for (int G = 0; G < Full; ++G)
            Group(G, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Row + 8 * G)));
        if (Tail != 0)
            Group(Full, _mm_maskz_loadu_epi8(Tail, Row + 8 * Full));
    }
}

// A fused list's row: N groups of sixteen bytes from Offset on, each
// through all taps in a register (fused single steps), the groups side by
// side. Mask limits the loads and stores of a last, shorter group.
template <int N>
void FusedGroups(const uint8_t* Base, ptrdiff_t Stride, ptrdiff_t Offset, const int32_t* Index, const float* Weight,
                 int Taps, __mmask16 Mask, uint8_t* Out)
{
    __m512 A[N];
#pragma GCC unroll 8
    for (int K = 0; K < N; ++K)
        A[K] = _mm512_setzero_ps();
    for (int T = 0; T < Taps; ++T) {
        const uint8_t* Row = Base + ptrdiff_t(Index[T]) * Stride + Offset;
        const __m512 W = _mm512_set1_ps(Weight[T]);
#pragma GCC unroll 8
        for (int K = 0; K < N; ++K)
            A[K] = _mm512_fmadd_ps(SixteenBytes(_mm_maskz_loadu_epi8(Mask, Row + 16 * K)), W, A[K]);
    }
#pragma GCC unroll 8
    for (int K = 0; K < N; ++K)
        _mm_mask_storeu_epi8(Out + Offset + 16 * K, Mask, Bytes(A[K]));
}

bool VerticalRow(const uint8_t* Base, ptrdiff_t Stride, int Length, const int32_t* Index, const float* Weight,
                 int Taps, bool Fused, float* Acc, uint8_t* Out)
{
    if (Fused) {
        constexpr int Four = 4;
        const __mmask16 All = 0xFFFF;
        int Offset = 0;
        for (; Offset + 16 * Four <= Length; Offset += 16 * Four)
            FusedGroups<Four>(Base, Stride, Offset, Index, Weight, Taps, All, Out);
        for (; Offset < Length; Offset += 16) {
            const int Left = Length - Offset;
            FusedGroups<1>(Base, Stride, Offset, Index, Weight, Taps, Left >= 16 ? All : __mmask16((1u << Left) - 1),
                           Out);
        }
        return true;
    }
    const int Groups = (Length + 7) / 8;
    for (int G = 0; G < Groups; ++G)
        _mm256_storeu_ps(Acc + 8 * G, _mm256_setzero_ps());
    __mmask8 Flag = 0;
    CheckedSteps(Base, Stride, Length, Index, Weight, Taps, Acc, Flag);
    if (Flag != 0)
        return false;
    for (int G = 0; G < Groups; ++G) {
        const __m128i Eight = Bytes(_mm512_cvtps_pd(_mm256_loadu_ps(Acc + 8 * G)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Out + 8 * G), Eight);
    }
    return true;
}

}  // namespace

const TFastKernels Avx512Kernels{ToSingles, HorizontalRows, VerticalRow};
