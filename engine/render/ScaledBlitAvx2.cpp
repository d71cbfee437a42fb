// blitScaled's row kernels with AVX2 (compiled with -mavx2, see CMakeLists.txt); chosen at run
// time. The same integer arithmetic as the portable kernels, so the same pixels.
#include "engine/render/ScaledBlitRows.h"

#ifdef __AVX2__
#include <immintrin.h>

namespace engine::scaled {
namespace {

// Four pixels of a scaled row: each pixel's two taps, their channels paired up, times the
// column's weights in one multiply-add.
void scaleRow(const uint32_t* row, Columns columns, int count, uint16_t* out) {
    // from [left right] of two pixels per half: one pixel's channels paired, zero-extended
    const __m256i firstPixel =
        _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0, -1, 4, -1, 1,
                         -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m256i secondPixel = _mm256_add_epi8(firstPixel, _mm256_set1_epi16(8));
    const __m256i firstWeights = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i secondWeights = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    const auto taps = [&](int i) {
        return _mm_castpd_si128(_mm_loadh_pd(
            _mm_castsi128_pd(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns.index[i]))),
            reinterpret_cast<const double*>(row + columns.index[i + 1])));
    };
    for (int i = 0; i < count; i += 4, out += 16) {
        const __m256i pairs =
            _mm256_inserti128_si256(_mm256_castsi128_si256(taps(i)), taps(i + 2), 1);
        const __m256i w = _mm256_castsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns.weights + i)));
        const __m256i first = _mm256_madd_epi16(_mm256_shuffle_epi8(pairs, firstPixel),
                                                _mm256_permutevar8x32_epi32(w, firstWeights));
        const __m256i second = _mm256_madd_epi16(_mm256_shuffle_epi8(pairs, secondPixel),
                                                 _mm256_permutevar8x32_epi32(w, secondWeights));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packs_epi32(first, second));
    }
}

// Four pixels' 16-bit channels over four target pixels, each (s * opacity / 255 when `masked`,
// then s + d * (255 - alpha) / 255 for "over"), as the portable code rounds.
template <ScaledOp op, bool masked>
inline __m128i blend4(__m256i s, const uint32_t* target, __m256i opacity) {
    const auto div255 = [](__m256i t) {  // t rounded: (t + 128) * 257 >> 16
        return _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_set1_epi16(128)),
                                  _mm256_set1_epi16(257));
    };
    if constexpr (masked) s = div255(_mm256_mullo_epi16(s, opacity));
    if constexpr (op == ScaledOp::Over) {
        const __m256i d =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(target)));
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
        s = _mm256_add_epi16(
            s, div255(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha))));
    }
    return _mm_packus_epi16(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
}

template <ScaledOp op, bool masked>
void blendRowsAs(const uint16_t* top, const uint16_t* bottom, uint32_t wt, uint32_t wb,
                 uint32_t* target, int count, uint32_t opacity) {
    const __m256i weights = _mm256_set1_epi32(int(wb << 16 | wt));
    const __m256i alpha = _mm256_set1_epi16(short(opacity));
    // four pixels' (top * wt + bottom * wb) >> 14, channels in 16-bit lanes, in order
    const auto filtered4 = [&](int i) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 4 * i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + 4 * i));
        const __m256i lo =
            _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(t, b), weights), 14);
        const __m256i hi =
            _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(t, b), weights), 14);
        return _mm256_packs_epi32(lo, hi);
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i first = filtered4(i), second = filtered4(i + 4);
        __m256i out;
        if constexpr (op == ScaledOp::Replace && !masked) {
            out = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xd8);
        } else {
            out = _mm256_inserti128_si256(
                _mm256_castsi128_si256(blend4<op, masked>(first, target + i, alpha)),
                blend4<op, masked>(second, target + i + 4, alpha), 1);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), out);
    }
    blendRowsOneByOne(top + 4 * i, bottom + 4 * i, wt, wb, target + i, count - i, op, opacity);
}

void blendRows(const uint16_t* top, const uint16_t* bottom, uint32_t wt, uint32_t wb,
               uint32_t* target, int count, ScaledOp op, uint32_t opacity) {
    const bool masked = opacity != 255;
    if (op == ScaledOp::Replace)
        masked ? blendRowsAs<ScaledOp::Replace, true>(top, bottom, wt, wb, target, count, opacity)
               : blendRowsAs<ScaledOp::Replace, false>(top, bottom, wt, wb, target, count, opacity);
    else
        masked ? blendRowsAs<ScaledOp::Over, true>(top, bottom, wt, wb, target, count, opacity)
               : blendRowsAs<ScaledOp::Over, false>(top, bottom, wt, wb, target, count, opacity);
}

}  // namespace

Kernels avx2Kernels() { return {scaleRow, blendRows}; }

}  // namespace engine::scaled

#else

namespace engine::scaled {
Kernels avx2Kernels() { return portableKernels(); }
}  // namespace engine::scaled

#endif
