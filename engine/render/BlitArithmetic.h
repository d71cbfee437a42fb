#pragma once
// The "over" arithmetic the row kernels of blitScaled and blitPlain share: pixman's, each channel
// x * a / 255 rounded as (t + (t >> 8)) >> 8 with t = x * a + 128, the source added to what is
// left of the target, saturated. One pixel at a time for the portable code, and with AVX2 and
// AVX-512 for the files compiled with them. Included by the blit files only.
#include <cstdint>
#include <type_traits>

#include "engine/render/ScaledBlit.h"  // ScaledOp

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace engine::blit {

inline uint32_t mulDiv255(uint32_t x, uint32_t a) {  // each channel x * a / 255, rounded
    uint32_t rb = (x & 0xff00ffu) * a + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    uint32_t ag = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

inline uint32_t addSaturated(uint32_t d, uint32_t s) {
    uint32_t rb = (d & 0xff00ffu) + (s & 0xff00ffu);
    rb = (rb | (0x1000100u - ((rb >> 8) & 0x10001u))) & 0xff00ffu;
    uint32_t ag = ((d >> 8) & 0xff00ffu) + ((s >> 8) & 0xff00ffu);
    ag = (ag | (0x1000100u - ((ag >> 8) & 0x10001u))) & 0xff00ffu;
    return rb | (ag << 8);
}

inline uint32_t over(uint32_t s, uint32_t d) {
    return addSaturated(s, mulDiv255(d, 255 - (s >> 24)));
}

// Calls run(op, masked) with the operator and "masked" (opacity below 255) as compile-time
// constants, so each code makes its rows once for every choice and none inside them.
template <class Run>
inline void withChoices(ScaledOp op, uint32_t opacity, Run&& run) {
    using Replace = std::integral_constant<ScaledOp, ScaledOp::Replace>;
    using Over = std::integral_constant<ScaledOp, ScaledOp::Over>;
    const bool masked = opacity != 255;
    if (op == ScaledOp::Replace)
        masked ? run(Replace{}, std::true_type{}) : run(Replace{}, std::false_type{});
    else
        masked ? run(Over{}, std::true_type{}) : run(Over{}, std::false_type{});
}

#if defined(__AVX2__)
inline __m256i div255(__m256i t) {  // t / 255 rounded: (t + 128) * 257 >> 16
    return _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// s + d * (255 - alpha) / 255, channels in 16-bit lanes, `d` four target pixels' bytes.
inline __m256i over(__m256i s, __m128i d) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    return _mm256_add_epi16(
        s, div255(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(d),
                                     _mm256_sub_epi16(_mm256_set1_epi16(255), alpha))));
}

// Four pixels' 16-bit channels (two registers) back to eight pixels' bytes, in order, saturated.
inline __m256i packed(__m256i first, __m256i second) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xd8);
}
#endif

#if defined(__AVX512BW__)
inline __m512i div255(__m512i t) {  // t / 255 rounded: (t + 128) * 257 >> 16
    return _mm512_mulhi_epu16(_mm512_add_epi16(t, _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
}

// s + d * (255 - alpha) / 255, channels in 16-bit lanes, `d` eight target pixels' bytes.
inline __m512i over(__m512i s, __m256i d) {
    const __m512i alpha = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(s, 0xff), 0xff);
    return _mm512_add_epi16(
        s, div255(_mm512_mullo_epi16(_mm512_cvtepu8_epi16(d),
                                     _mm512_sub_epi16(_mm512_set1_epi16(255), alpha))));
}

inline __m512i packed(__m512i first, __m512i second) {
    return _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7),
                                    _mm512_packus_epi16(first, second));
}
#endif

}  // namespace engine::blit
