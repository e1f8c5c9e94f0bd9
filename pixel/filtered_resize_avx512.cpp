// The AVX-512 kernels of FilteredResize's fast passes: the AVX2 kernels'
// steps (filtered_resize_avx2.cpp) eight lanes at a time, where the
// processor has full-width AVX-512 conversion units the steps need. Only
// raw memory crosses the boundary of this file.

// GCC 12's AVX-512 headers trip its own uninitialised-value warnings (the
// undefined vectors that unmasked intrinsics pass along); they are false.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <cstring>

#include "pixel/filtered_resize_fast.h"

namespace {

// Acc <- single(Acc + Value * Weight) in each lane; in lists that need it, a
// lane whose double sum is an inexact midpoint between singles sets its flag
// (see filtered_resize_fast.h).
template <bool Checked>
inline void Step(__m512d& Acc, __mmask8& Flag, __m512d Value, __m512d Weight)
{
    const __m512d P = _mm512_mul_pd(Value, Weight);
    const __m512d S = _mm512_add_pd(P, Acc);
    if constexpr (Checked) {
        const __m512i Low = _mm512_slli_epi64(_mm512_castpd_si512(S), 35);
        const __mmask8 Midpoint = _mm512_cmpeq_epi64_mask(Low, _mm512_set1_epi64(INT64_MIN));
        const __m512d Error = _mm512_sub_pd(_mm512_sub_pd(S, _mm512_max_pd(P, Acc)), _mm512_min_pd(P, Acc));
        Flag |= _mm512_mask_cmp_pd_mask(Midpoint, Error, _mm512_setzero_pd(), _CMP_NEQ_UQ);
    }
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

// Eight bytes as doubles, without the conversion unit: each byte goes into
// the low bits of 2^52, which is then subtracted.
inline __m512d EightBytes(__m128i Eight)
{
    const __m512i Wide = _mm512_or_si512(_mm512_cvtepu8_epi64(Eight), _mm512_set1_epi64(0x4330000000000000));
    return _mm512_sub_pd(_mm512_castsi512_pd(Wide), _mm512_set1_pd(0x1p52));
}

// One tap of one destination pixel in all eight rows.
template <bool Checked>
inline void Tap(__m512d& A0, __m512d& A1, __m512d& A2, __mmask8& Flag, const double* Line, int32_t Index,
                const double* Weight)
{
    const __m512d W = _mm512_set1_pd(*Weight);
    const double* P = Line + ptrdiff_t(Index) * 3 * KernelRows;
    Step<Checked>(A0, Flag, _mm512_loadu_pd(P), W);
    Step<Checked>(A1, Flag, _mm512_loadu_pd(P + 8), W);
    Step<Checked>(A2, Flag, _mm512_loadu_pd(P + 16), W);
}

// Three accumulators holding the blue, green and red of the eight rows as
// bytes into pixel I of those rows; Stored is 4 except for a row's last
// pixel, whose fourth byte would pass the row's end.
inline void StoreEight(__m512d A0, __m512d A1, __m512d A2, uint8_t* const* Out, int I, size_t Stored)
{
    uint8_t Eight[32] = {};
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Eight), Bytes(A0));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Eight + 8), Bytes(A1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Eight + 16), Bytes(A2));
    for (int R = 0; R < KernelRows; ++R)
        std::memcpy(Out[R] + size_t(I) * 3, Eight + 3 * R, Stored);
}

// Destination pixels I and I + 1 in all eight rows, side by side so that
// their six chains of dependent steps overlap. Marks Redo[I], Redo[I + 1].
template <bool Checked>
void PixelPair(const double* Line, uint8_t* const* Out, int Lists, int I, const int32_t* First,
               const int32_t* Index, const double* Weight, uint8_t* Redo)
{
    __m512d A0 = _mm512_setzero_pd(), A1 = A0, A2 = A0, B0 = A0, B1 = A0, B2 = A0;
    __mmask8 FlagA = 0, FlagB = 0;
    int32_t TA = First[I], TB = First[I + 1];
    const int32_t LastA = First[I + 1], LastB = First[I + 2];
    for (; TA < LastA && TB < LastB; ++TA, ++TB) {
        Tap<Checked>(A0, A1, A2, FlagA, Line, Index[TA], Weight + TA);
        Tap<Checked>(B0, B1, B2, FlagB, Line, Index[TB], Weight + TB);
    }
    for (; TA < LastA; ++TA)
        Tap<Checked>(A0, A1, A2, FlagA, Line, Index[TA], Weight + TA);
    for (; TB < LastB; ++TB)
        Tap<Checked>(B0, B1, B2, FlagB, Line, Index[TB], Weight + TB);
    StoreEight(A0, A1, A2, Out, I, 4);
    StoreEight(B0, B1, B2, Out, I + 1, I + 2 < Lists ? 4 : 3);
    Redo[I] = FlagA != 0;
    Redo[I + 1] = FlagB != 0;
}

template <bool Checked>
void Pixel(const double* Line, uint8_t* const* Out, int Lists, int I, const int32_t* First, const int32_t* Index,
           const double* Weight, uint8_t* Redo)
{
    __m512d A0 = _mm512_setzero_pd(), A1 = A0, A2 = A0;
    __mmask8 Flag = 0;
    for (int32_t T = First[I]; T < First[I + 1]; ++T)
        Tap<Checked>(A0, A1, A2, Flag, Line, Index[T], Weight + T);
    StoreEight(A0, A1, A2, Out, I, I + 1 < Lists ? 4 : 3);
    Redo[I] = Flag != 0;
}

void ToDoubles(const uint8_t* Bytes, size_t Count, double* Line)
{
    for (size_t I = 0; I < Count; I += 8)
        _mm512_storeu_pd(Line + I, EightBytes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Bytes + I))));
}

bool HorizontalRows(const double* Line, uint8_t* const* Out, int Lists, const int32_t* First, const uint8_t* Exact,
                    const int32_t* Index, const double* Weight, uint8_t* Redo)
{
    // A pair that holds a list needing the test takes it for both.
    int I = 0;
    for (; I + 1 < Lists; I += 2) {
        if (Exact[I] && Exact[I + 1])
            PixelPair<false>(Line, Out, Lists, I, First, Index, Weight, Redo);
        else
            PixelPair<true>(Line, Out, Lists, I, First, Index, Weight, Redo);
    }
    if (I < Lists)
        Pixel<true>(Line, Out, Lists, I, First, Index, Weight, Redo);
    bool Any = false;
    for (I = 0; I < Lists; ++I)
        Any |= Redo[I] != 0;
    return Any;
}

template <bool Checked>
void VerticalSteps(const uint8_t* Base, ptrdiff_t Stride, int Length, const int32_t* Index, const double* Weight,
                   int Taps, float* Acc, __mmask8& Flag)
{
    // The last group is loaded under a mask: the bytes past the row's end
    // are neither read nor counted.
    const int Full = Length / 8;
    const __mmask16 Tail = __mmask16((1u << (Length % 8)) - 1);
    for (int T = 0; T < Taps; ++T) {
        const uint8_t* Row = Base + ptrdiff_t(Index[T]) * Stride;
        const __m512d W = _mm512_set1_pd(Weight[T]);
        const auto Group = [&](int G, __m128i Eight) {
            __m512d A = _mm512_cvtps_pd(_mm256_loadu_ps(Acc + 8 * G));
            Step<Checked>(A, Flag, EightBytes(Eight), W);
            _mm256_storeu_ps(Acc + 8 * G, _mm512_cvtpd_ps(A));
        };
        for (int G = 0; G < Full; ++G)
            Group(G, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Row + 8 * G)));
        if (Tail != 0)
            Group(Full, _mm_maskz_loadu_epi8(Tail, Row + 8 * Full));
    }
}

bool VerticalRow(const uint8_t* Base, ptrdiff_t Stride, int Length, const int32_t* Index, const double* Weight,
                 int Taps, bool Exact, float* Acc, uint8_t* Out)
{
    const int Groups = (Length + 7) / 8;
    for (int G = 0; G < Groups; ++G)
        _mm256_storeu_ps(Acc + 8 * G, _mm256_setzero_ps());
    __mmask8 Flag = 0;
    if (Exact)
        VerticalSteps<false>(Base, Stride, Length, Index, Weight, Taps, Acc, Flag);
    else
        VerticalSteps<true>(Base, Stride, Length, Index, Weight, Taps, Acc, Flag);
    if (Flag != 0)
        return false;
    for (int G = 0; G < Groups; ++G) {
        const __m128i Eight = Bytes(_mm512_cvtps_pd(_mm256_loadu_ps(Acc + 8 * G)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Out + 8 * G), Eight);
    }
    return true;
}

}  // namespace

const TFastKernels Avx512Kernels{ToDoubles, HorizontalRows, VerticalRow};
