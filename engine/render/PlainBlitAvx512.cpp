// blitPlain's row kernel with AVX-512 (BW; compiled with it, see CMakeLists.txt); chosen at run
// time over the AVX2 one. The same integer values as the portable row, so the same pixels.
#include "engine/render/PlainBlitRows.h"

// GCC 12 warns about the undefined upper halves its own AVX-512 headers leave in widened
// registers; nothing here reads them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#if defined(__AVX512BW__)
#include <immintrin.h>

#include <cstring>

#include "engine/render/BlitArithmetic.h"

namespace engine::plain {
namespace {

// Sixteen source pixels onto the target pixels `own` picks, as the AVX2 row does eight.
template <ScaledOp op, bool masked>
inline void put16(uint32_t* target, const uint32_t* source, __m512i opacity, __mmask16 own) {
    const __m512i s = _mm512_maskz_loadu_epi32(own, source);
    __m512i out = s;
    if constexpr (op == ScaledOp::Over) {
        if (_mm512_test_epi32_mask(s, s) == 0) return;  // pixels not its own load as clear
        const bool opaque = !masked && _mm512_mask_cmpge_epu32_mask(
                                           own, s, _mm512_set1_epi32(int(0xff000000u))) == own;
        if (!opaque) {
            __m512i first = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(s));
            __m512i second = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(s, 1));
            if constexpr (masked) {
                first = blit::div255(_mm512_mullo_epi16(first, opacity));
                second = blit::div255(_mm512_mullo_epi16(second, opacity));
            }
            const __m512i d = _mm512_maskz_loadu_epi32(own, target);
            out = blit::packed(blit::over(first, _mm512_castsi512_si256(d)),
                               blit::over(second, _mm512_extracti64x4_epi64(d, 1)));
        }
    } else if constexpr (masked) {
        out = blit::packed(blit::div255(_mm512_mullo_epi16(
                               _mm512_cvtepu8_epi16(_mm512_castsi512_si256(s)), opacity)),
                           blit::div255(_mm512_mullo_epi16(
                               _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(s, 1)), opacity)));
    }
    _mm512_mask_storeu_epi32(target, own, out);
}

template <ScaledOp op, bool masked>
void rowAs(uint32_t* target, const uint32_t* source, int count, uint32_t opacity) {
    const __m512i alpha = _mm512_set1_epi16(short(opacity));
    int i = 0;
    for (; i + 16 <= count; i += 16) put16<op, masked>(target + i, source + i, alpha, 0xffff);
    if (i < count)
        put16<op, masked>(target + i, source + i, alpha, __mmask16((1u << (count - i)) - 1));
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

Row avx512Row() { return row; }

}  // namespace engine::plain

#else

namespace engine::plain {
Row avx512Row() { return avx2Row(); }
}  // namespace engine::plain

#endif
