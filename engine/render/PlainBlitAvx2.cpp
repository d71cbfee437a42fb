// blitPlain's row kernel with AVX2 (compiled with -mavx2, see CMakeLists.txt); chosen at run
// time. The same integer values as the portable row, so the same pixels.
#include "engine/render/PlainBlitRows.h"

#ifdef __AVX2__
#include <immintrin.h>

#include <cstring>
#include <type_traits>

#include "engine/render/BlitArithmetic.h"

namespace engine::plain {
namespace {

// Eight source pixels onto eight target pixels, or onto the first `count` of them: times
// opacity / 255 when `masked`, then replacing or "over" them. Over, a wholly clear run leaves
// the target as it is and, unmasked, a wholly opaque one replaces it, which is what blending
// them gives.
template <ScaledOp op, bool masked, bool partial>
inline void put8(uint32_t* target, const uint32_t* source, __m256i opacity,
                 [[maybe_unused]] int count = 8) {
    __m256i own = _mm256_set1_epi32(-1);
    if constexpr (partial)
        own =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i s = partial ? _mm256_maskload_epi32(reinterpret_cast<const int*>(source), own)
                              : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    __m256i out = s;
    if constexpr (op == ScaledOp::Over) {
        if (_mm256_testz_si256(s, s)) return;  // pixels past `count` load as clear
        // alpha 255 in every own pixel: the sign-extended alpha byte is -1
        const bool opaque = !masked && _mm256_movemask_epi8(
                                           _mm256_cmpeq_epi32(_mm256_srai_epi32(s, 24), own)) == -1;
        if (!opaque) {
            __m256i first = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(s));
            __m256i second = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(s, 1));
            if constexpr (masked) {
                first = blit::div255(_mm256_mullo_epi16(first, opacity));
                second = blit::div255(_mm256_mullo_epi16(second, opacity));
            }
            const __m256i d = partial
                                  ? _mm256_maskload_epi32(reinterpret_cast<const int*>(target), own)
                                  : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target));
            out = blit::packed(blit::over(first, _mm256_castsi256_si128(d)),
                               blit::over(second, _mm256_extracti128_si256(d, 1)));
        }
    } else if constexpr (masked) {
        out = blit::packed(blit::div255(_mm256_mullo_epi16(
                               _mm256_cvtepu8_epi16(_mm256_castsi256_si128(s)), opacity)),
                           blit::div255(_mm256_mullo_epi16(
                               _mm256_cvtepu8_epi16(_mm256_extracti128_si256(s, 1)), opacity)));
    }
    if constexpr (partial)
        _mm256_maskstore_epi32(reinterpret_cast<int*>(target), own, out);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), out);
}

template <ScaledOp op, bool masked>
void rowAs(uint32_t* target, const uint32_t* source, int count, uint32_t opacity) {
    const __m256i alpha = _mm256_set1_epi16(short(opacity));
    int i = 0;
    for (; i + 8 <= count; i += 8) put8<op, masked, false>(target + i, source + i, alpha);
    if (i < count) put8<op, masked, true>(target + i, source + i, alpha, count - i);
}

void row(uint32_t* target, const uint32_t* source, int count, ScaledOp op, uint32_t opacity) {
    blit::withChoices(op, opacity, [&](auto o, auto m) {
        if constexpr (o.value == ScaledOp::Replace && !m.value)
            std::memcpy(target, source, size_t(count) * 4);
        else
            rowAs<o.value, m.value>(target, source, count, opacity);
    });
}

}  // namespace

Row avx2Row() { return row; }

}  // namespace engine::plain

#else

namespace engine::plain {
Row avx2Row() { return portableRow(); }
}  // namespace engine::plain

#endif
