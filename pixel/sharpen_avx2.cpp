#include "pixel/sharpen_span.h"

#include <immintrin.h>

namespace {

// 16 channels at once, widened to 16 bits. With p = 10 m - (ul + ur + ll + lr)
// (-1020 to 2550), the result is p / 6 when p > 0 and 0 otherwise, clamped to
// 255. For 0 <= p <= 2550, (p * 10923) >> 16 is exactly p / 6 rounded down.
inline __m256i Sharpen16(const uint8_t* M, const uint8_t* Ul, const uint8_t* Ur, const uint8_t* Ll,
                         const uint8_t* Lr)
{
    const auto Widen = [](const uint8_t* P) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P)));
    };
    const __m256i Taps = _mm256_add_epi16(_mm256_add_epi16(Widen(Ul), Widen(Ur)), _mm256_add_epi16(Widen(Ll), Widen(Lr)));
    const __m256i Ten = _mm256_mullo_epi16(Widen(M), _mm256_set1_epi16(10));
    const __m256i P = _mm256_max_epi16(_mm256_sub_epi16(Ten, Taps), _mm256_setzero_si256());
    return _mm256_mulhi_epu16(P, _mm256_set1_epi16(10923));
}

}  // namespace

void SharpenSpanAvx2(uint8_t* Out, const uint8_t* Upper, const uint8_t* Lower, int Offset, int Count)
{
    // 32 bytes per step; a run of Count pixels is 3 * Count bytes, a multiple of 32.
    const int Bytes = Count * 3;
    for (int I = 0; I < Bytes; I += 32) {
        const __m256i Low = Sharpen16(Out + I, Upper + I - Offset, Upper + I + Offset, Lower + I - Offset,
                                      Lower + I + Offset);
        const __m256i High = Sharpen16(Out + I + 16, Upper + I + 16 - Offset, Upper + I + 16 + Offset,
                                       Lower + I + 16 - Offset, Lower + I + 16 + Offset);
        // The pack saturates to 0..255 and interleaves 64-bit quarters; the
        // permutation puts them back in order.
        const __m256i Packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(Low, High), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + I), Packed);
    }
}
