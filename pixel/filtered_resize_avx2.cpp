// The AVX2 kernels of FilteredResize's fast passes. Lists whose sums are all
// exact in extended precision take fused single steps, eight lanes at a
// time. The others take the double step of filtered_resize_fast.h, four
// lanes at a time: the sum is rounded to single and back, and a step that
// may differ from the reference is flagged, so that the caller computes that
// pixel (or row) again along a path that follows the reference. Only raw
// memory crosses the boundary of this file.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "pixel/filtered_resize_fast.h"

namespace {

// Acc <- single(Acc + Value * Weight) in each lane, in double; a lane whose
// double sum is a midpoint (low 29 bits 1 followed by 28 zeros) and was
// inexact (Fast2Sum: the weights are positive) sets its flag.
inline void Step(__m256d& Acc, __m256i& Flag, __m256d Value, __m256d Weight)
{
    const __m256d P = _mm256_mul_pd(Value, Weight);
    const __m256d S = _mm256_add_pd(P, Acc);
    const __m256i Low = _mm256_slli_epi64(_mm256_castpd_si256(S), 35);
    const __m256i Midpoint = _mm256_cmpeq_epi64(Low, _mm256_set1_epi64x(INT64_MIN));
    const __m256d Error = _mm256_sub_pd(_mm256_sub_pd(S, _mm256_max_pd(P, Acc)), _mm256_min_pd(P, Acc));
    const __m256d Inexact = _mm256_cmp_pd(Error, _mm256_setzero_pd(), _CMP_NEQ_UQ);
    Flag = _mm256_or_si256(Flag, _mm256_and_si256(Midpoint, _mm256_castpd_si256(Inexact)));
    Acc = _mm256_cvtps_pd(_mm256_cvtpd_ps(S));
}

// Four accumulators as bytes in the low 32 bits: clamped to 0 .. 255 and
// rounded to nearest with ties to even.
inline uint32_t Bytes(__m256d Acc)
{
    const __m256d Rounded = _mm256_round_pd(Acc, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256d Clamped = _mm256_min_pd(_mm256_max_pd(Rounded, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
    const __m128i Ints = _mm256_cvtpd_epi32(Clamped);
    const __m128i Packed =
        _mm_shuffle_epi8(Ints, _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    return uint32_t(_mm_cvtsi128_si32(Packed));
}

// Four bytes as doubles, without the conversion unit (which the steps keep
// busy): each byte goes into the low bits of 2^52, which is then subtracted.
inline __m256d FourBytes(const uint8_t* P)
{
    int32_t Word;
    std::memcpy(&Word, P, 4);
    const __m256i Wide = _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(Word));
    const __m256d Two52 = _mm256_set1_pd(0x1p52);
    return _mm256_sub_pd(_mm256_or_pd(_mm256_castsi256_pd(Wide), Two52), Two52);
}

// Eight single accumulators as bytes in the low 8 bytes, the same way.
inline __m128i Bytes(__m256 Acc)
{
    const __m256 Rounded = _mm256_round_ps(Acc, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 Clamped = _mm256_min_ps(_mm256_max_ps(Rounded, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    const __m256i Ints = _mm256_cvtps_epi32(Clamped);
    const __m128i Words = _mm_packus_epi32(_mm256_castsi256_si128(Ints), _mm256_extracti128_si256(Ints, 1));
    return _mm_packus_epi16(Words, Words);
}

// Eight bytes as singles.
inline __m256 EightBytes(__m128i Eight)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(Eight));
}

// The double steps of a list that is not fused, a tap at a time over the row.
void CheckedSteps(const uint8_t* Base, ptrdiff_t Stride, int Groups, const int32_t* Index, const float* Weight,
                  int Taps, float* Acc, __m256i& Flag)
{
    for (int T = 0; T < Taps; ++T) {
        const uint8_t* Row = Base + ptrdiff_t(Index[T]) * Stride;
        const __m256d W = _mm256_set1_pd(double(Weight[T]));
        for (int G = 0; G < Groups; ++G) {
            __m256d A = _mm256_cvtps_pd(_mm_loadu_ps(Acc + 4 * G));
            Step(A, Flag, FourBytes(Row + 4 * G), W);
            _mm_storeu_ps(Acc + 4 * G, _mm256_cvtpd_ps(A));
        }
    }
}

// The bytes of pixel I in Rows rows, row r's at 3r of Values; Stored is 4
// except for a row's last pixel, whose fourth byte would pass the row's end.
// Sizes the compiler knows make single moves.
inline void StoreRows(const uint8_t* Values, uint8_t* const* Out, int Rows, int I, size_t Stored)
{
    if (Stored == 4) {
        for (int R = 0; R < Rows; ++R)
            std::memcpy(Out[R] + size_t(I) * 3, Values + 3 * R, 4);
    } else {
        for (int R = 0; R < Rows; ++R)
            std::memcpy(Out[R] + size_t(I) * 3, Values + 3 * R, 3);
    }
}

// Three accumulators holding the blue, green and red of four rows (row r's
// at lanes 3r .. 3r + 2) as bytes into pixel I of those rows; Stored is 4 except for a row's
// last pixel, whose fourth byte would pass the row's end.
inline void StoreQuad(__m256d A0, __m256d A1, __m256d A2, uint8_t* const* Out, int I, size_t Stored)
{
    const auto Ints = [](__m256d Acc) {
        const __m256d Rounded = _mm256_round_pd(Acc, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        return _mm256_cvtpd_epi32(_mm256_min_pd(_mm256_max_pd(Rounded, _mm256_setzero_pd()), _mm256_set1_pd(255.0)));
    };
    const __m128i Low = _mm_packus_epi32(Ints(A0), Ints(A1));
    const __m128i High = _mm_packus_epi32(Ints(A2), _mm_setzero_si128());
    uint8_t Bytes[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Bytes), _mm_packus_epi16(Low, High));
    StoreRows(Bytes, Out, 4, I, Stored);
}

// One destination pixel of a list that is not fused in all eight rows: six
// accumulators, whose chains of dependent steps overlap. Gives whether a
// step was flagged.
bool CheckedPixel(const float* Line, uint8_t* const* Out, int I, size_t Stored, int32_t First, int32_t Last,
                  const int32_t* Index, const float* Weight)
{
    __m256d A0 = _mm256_setzero_pd(), A1 = A0, A2 = A0, A3 = A0, A4 = A0, A5 = A0;
    __m256i Flag = _mm256_setzero_si256();
    for (int32_t T = First; T < Last; ++T) {
        const __m256d W = _mm256_set1_pd(double(Weight[T]));
        const float* P = Line + ptrdiff_t(Index[T]) * 3 * KernelRows;
        Step(A0, Flag, _mm256_cvtps_pd(_mm_loadu_ps(P)), W);
        Step(A1, Flag, _mm256_cvtps_pd(_mm_loadu_ps(P + 4)), W);
        Step(A2, Flag, _mm256_cvtps_pd(_mm_loadu_ps(P + 8)), W);
        Step(A3, Flag, _mm256_cvtps_pd(_mm_loadu_ps(P + 12)), W);
        Step(A4, Flag, _mm256_cvtps_pd(_mm_loadu_ps(P + 16)), W);
        Step(A5, Flag, _mm256_cvtps_pd(_mm_loadu_ps(P + 20)), W);
    }
    StoreQuad(A0, A1, A2, Out, I, Stored);
    StoreQuad(A3, A4, A5, Out + 4, I, Stored);
    return !_mm256_testz_si256(Flag, Flag);
}

// Destination pixels I .. I + N - 1 of fused lists in all eight rows: three
// fused single steps per tap and pixel, the pixels side by side so that
// their chains of dependent steps overlap.
template <int N>
void FusedPixels(const float* Line, uint8_t* const* Out, int Lists, int I, const int32_t* First, const int32_t* Index,
                 const float* Weight)
{
    __m256 A[N][3];
    int32_t Common = INT32_MAX;
#pragma GCC unroll 4
    for (int K = 0; K < N; ++K) {
        A[K][0] = A[K][1] = A[K][2] = _mm256_setzero_ps();
        Common = std::min(Common, First[I + K + 1] - First[I + K]);
    }
    const auto FusedStep = [&](int K, int32_t T) {
        const float* P = Line + ptrdiff_t(Index[T]) * 3 * KernelRows;
        const __m256 W = _mm256_set1_ps(Weight[T]);
        A[K][0] = _mm256_fmadd_ps(_mm256_loadu_ps(P), W, A[K][0]);
        A[K][1] = _mm256_fmadd_ps(_mm256_loadu_ps(P + 8), W, A[K][1]);
        A[K][2] = _mm256_fmadd_ps(_mm256_loadu_ps(P + 16), W, A[K][2]);
    };
    for (int32_t S = 0; S < Common; ++S)
#pragma GCC unroll 4
        for (int K = 0; K < N; ++K)
            FusedStep(K, First[I + K] + S);
#pragma GCC unroll 4
    for (int K = 0; K < N; ++K) {
        for (int32_t T = First[I + K] + Common; T < First[I + K + 1]; ++T)
            FusedStep(K, T);
        uint8_t Values[32] = {};
        for (int V = 0; V < 3; ++V)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(Values + 8 * V), Bytes(A[K][V]));
        const size_t Stored = I + K + 1 < Lists ? 4 : 3;
        StoreRows(Values, Out, KernelRows, I + K, Stored);
    }
}

void ToSingles(const uint8_t* Bytes, size_t Count, float* Line)
{
    for (size_t I = 0; I < Count; I += 8)
        _mm256_storeu_ps(Line + I, EightBytes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Bytes + I))));
}

bool HorizontalRows(const float* Line, uint8_t* const* Out, int Lists, const int32_t* First, const uint8_t* Fused,
                    const int32_t* Index, const float* Weight, uint8_t* Redo)
{
    bool Any = false;
    int I = 0;
    while (I < Lists) {
        if (I + 1 < Lists && Fused[I] && Fused[I + 1]) {
            FusedPixels<2>(Line, Out, Lists, I, First, Index, Weight);
            Redo[I] = Redo[I + 1] = 0;
            I += 2;
        } else if (Fused[I]) {
            FusedPixels<1>(Line, Out, Lists, I, First, Index, Weight);
            Redo[I++] = 0;
        } else {
            const size_t Stored = I + 1 < Lists ? 4 : 3;
            Redo[I] = CheckedPixel(Line, Out, I, Stored, First[I], First[I + 1], Index, Weight);
            Any |= Redo[I++] != 0;
        }
    }
    return Any;
}

// A fused list's row: N groups of eight bytes from Offset on, each through
// all taps in a register (fused single steps), the groups side by side.
template <int N>
void FusedGroups(const uint8_t* Base, ptrdiff_t Stride, ptrdiff_t Offset, const int32_t* Index, const float* Weight,
                 int Taps, uint8_t* Out)
{
    __m256 A[N];
#pragma GCC unroll 8
    for (int K = 0; K < N; ++K)
        A[K] = _mm256_setzero_ps();
    for (int T = 0; T < Taps; ++T) {
        const uint8_t* Row = Base + ptrdiff_t(Index[T]) * Stride + Offset;
        const __m256 W = _mm256_set1_ps(Weight[T]);
#pragma GCC unroll 8
        for (int K = 0; K < N; ++K)
            A[K] = _mm256_fmadd_ps(EightBytes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Row + 8 * K))), W, A[K]);
    }
#pragma GCC unroll 8
    for (int K = 0; K < N; ++K)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Out + Offset + 8 * K), Bytes(A[K]));
}

// The last group of a fused list's row, of Length - Offset (1 .. 7) bytes:
// each row is read in whole 4-byte groups, whose bytes past the row's end
// are its gap bytes, into eight bytes of which the rest are zero.
void FusedTail(const uint8_t* Base, ptrdiff_t Stride, ptrdiff_t Offset, int Length, const int32_t* Index,
               const float* Weight, int Taps, uint8_t* Out)
{
    const size_t Read = size_t(Length - Offset + 3) & ~size_t(3);
    __m256 A = _mm256_setzero_ps();
    for (int T = 0; T < Taps; ++T) {
        uint8_t Eight[8] = {};
        std::memcpy(Eight, Base + ptrdiff_t(Index[T]) * Stride + Offset, Read);
        A = _mm256_fmadd_ps(EightBytes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Eight))),
                            _mm256_set1_ps(Weight[T]), A);
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Out + Offset), Bytes(A));
}

bool VerticalRow(const uint8_t* Base, ptrdiff_t Stride, int Length, const int32_t* Index, const float* Weight,
                 int Taps, bool Fused, float* Acc, uint8_t* Out)
{
    if (Fused) {
        constexpr int Four = 4;
        int Offset = 0;
        for (; Offset + 8 * Four <= Length; Offset += 8 * Four)
            FusedGroups<Four>(Base, Stride, Offset, Index, Weight, Taps, Out);
        for (; Offset + 8 <= Length; Offset += 8)
            FusedGroups<1>(Base, Stride, Offset, Index, Weight, Taps, Out);
        if (Offset < Length)
            FusedTail(Base, Stride, Offset, Length, Index, Weight, Taps, Out);
        return true;
    }
    // Rows are read in whole 4-byte groups: the bytes past the row's end are
    // its gap bytes, which exist whenever the length is not a multiple of 4.
    const int Groups = (Length + 3) / 4;
    for (int G = 0; G < Groups; ++G)
        _mm_storeu_ps(Acc + 4 * G, _mm_setzero_ps());
    __m256i Flag = _mm256_setzero_si256();
    CheckedSteps(Base, Stride, Groups, Index, Weight, Taps, Acc, Flag);
    if (!_mm256_testz_si256(Flag, Flag))
        return false;
    for (int G = 0; G < Groups; ++G) {
        const uint32_t Four = Bytes(_mm256_cvtps_pd(_mm_loadu_ps(Acc + 4 * G)));
        std::memcpy(Out + 4 * G, &Four, 4);
    }
    return true;
}

}  // namespace

const TFastKernels Avx2Kernels{ToSingles, HorizontalRows, VerticalRow};
