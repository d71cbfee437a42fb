#pragma once
// The pixel kernels of blitAffine: one pixel at a time (portable, SSE2), and runs of pixels
// four, eight or sixteen at a time (SSE2, AVX2, AVX-512), all with the same arithmetic, so the
// same values. Part of AffineBlitRows.h, compiled once for each instruction set; included
// nowhere else.
#include <cstddef>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __AVX2__
#include <immintrin.h>
#endif

#include "engine/render/AffineBlit.h"
#include "engine/render/BlitArithmetic.h"

namespace engine {
namespace {

// --- one pixel, portable: two channels at a time in 0x00ff00ff lanes ----------------------------

inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {  // w: weight of b, 0..256
    const uint32_t rb = (((a & 0xff00ffu) * (256 - w) + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const uint32_t ag =
        (((a >> 8) & 0xff00ffu) * (256 - w) + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

// The filtered pixel from its four taps: the column first, then across, each step truncated,
// as the SSE2 and wider code take them, so every processor gets the same values.
inline uint32_t bilinearPortable(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11,
                                 uint32_t fx, uint32_t fy) {
    return lerp(lerp(p00, p10, fy), lerp(p01, p11, fy), fx);
}

template <BlitOp op>
inline void blend(uint32_t& d, uint32_t s) {
    if constexpr (op == BlitOp::Over)
        d = blit::over(s, d);
    else if constexpr (op == BlitOp::OutReverse)
        d = blit::mulDiv255(d, 255 - (s >> 24));
    else
        d = blit::addSaturated(d, s);
}

struct Image {
    const uint32_t* pixels;
    int width, height;
};

// What the filtered source is multiplied by, per channel, 0..256 each: opacity, and a tint
// on the colour channels.
struct Scale {
    uint32_t b, g, r, a;
    bool plain = b == 256 && g == 256 && r == 256 && a == 256;
    bool identity() const { return plain; }
#ifdef __SSE2__
    __m128i lanes() const {
        return _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g),
                             short(b));
    }
#endif
    uint32_t apply(uint32_t x) const {  // portable: one pixel
        return (((x & 0xff) * b) >> 8) | ((((x >> 8) & 0xff) * g) >> 8) << 8 |
               ((((x >> 16) & 0xff) * r) >> 8) << 16 | (((x >> 24) * a) >> 8) << 24;
    }
};

#ifdef __SSE2__
// Channels in 16-bit lanes. `top` and `bottom` hold two neighbouring pixels each in their low
// 64 bits; the result is the filtered pixel in the low four lanes.
inline __m128i bilinear(__m128i top, __m128i bottom, uint32_t fx, uint32_t fy) {
    const __m128i zero = _mm_setzero_si128();
    top = _mm_unpacklo_epi8(top, zero);
    bottom = _mm_unpacklo_epi8(bottom, zero);
    const __m128i wy = _mm_set1_epi16(short(fy)), wy1 = _mm_set1_epi16(short(256 - fy));
    const __m128i column =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, wy1), _mm_mullo_epi16(bottom, wy)), 8);
    // left pixel weighs 256 - fx, right pixel fx
    const __m128i wx = _mm_add_epi16(
        _mm_xor_si128(_mm_set1_epi16(short(fx)), _mm_set_epi16(0, 0, 0, 0, -1, -1, -1, -1)),
        _mm_set_epi16(0, 0, 0, 0, 257, 257, 257, 257));
    const __m128i mixed = _mm_mullo_epi16(column, wx);
    return _mm_srli_epi16(_mm_add_epi16(mixed, _mm_srli_si128(mixed, 8)), 8);
}

template <BlitOp op>
inline void blend16(uint32_t& d, __m128i s, const Scale& scale) {
    const __m128i zero = _mm_setzero_si128();
    if (!scale.identity()) s = _mm_srli_epi16(_mm_mullo_epi16(s, scale.lanes()), 8);
    const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d)), zero);
    __m128i out;
    if constexpr (op == BlitOp::Add) {
        out = _mm_adds_epu8(_mm_packus_epi16(s, zero), _mm_packus_epi16(dst, zero));
    } else {
        const __m128i alpha = _mm_shufflelo_epi16(s, 0xff);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha)),
                                  _mm_set1_epi16(128));
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        if constexpr (op == BlitOp::Over) t = _mm_add_epi16(t, s);
        out = _mm_packus_epi16(t, zero);
    }
    d = uint32_t(_mm_cvtsi128_si32(out));
}
#endif

// All four taps inside the image.
template <BlitOp op>
inline void drawInside(uint32_t& d, const Image& img, int32_t u, int32_t v, const Scale& scale) {
    const uint32_t* row = img.pixels + size_t(v >> 16) * img.width + (u >> 16);
    const uint32_t fx = (uint32_t(u) >> 8) & 0xff, fy = (uint32_t(v) >> 8) & 0xff;
#ifdef __SSE2__
    blend16<op>(
        d,
        bilinear(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)),
                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + img.width)), fx, fy),
        scale);
#else
    uint32_t s = bilinearPortable(row[0], row[1], row[img.width], row[img.width + 1], fx, fy);
    if (!scale.identity()) s = scale.apply(s);
    blend<op>(d, s);
#endif
}

#ifdef __AVX2__
// A run of `count` pixels, all taps inside: the same arithmetic as one pixel at a time (so the
// same values), eight pixels at a time, channels in 16-bit lanes. Pixels 0, 1, 4, 5 of a group
// share one register and 2, 3, 6, 7 another, so the target's eight pixels unpack into them and
// the results pack back in order. A run's last pixels, fewer than eight, repeat the last one in
// the spare lanes and write only their own; four or fewer take one register.
template <BlitOp op, bool plain>
inline void drawRunInside(uint32_t* d, const Image& img, int32_t u, int32_t v, int32_t du,
                          int32_t dv, int count, const Scale& scale) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i width = _mm256_set1_epi32(img.width);
    // a pixel's weight f is bits 8..15 of its coordinate, here as f * 128 in 16 bits, spread
    // over the four channel lanes of its pixel
    const __m256i weightBits = _mm256_set1_epi32(0x7f80);
    const __m256i spreadA =
        _mm256_broadcastsi128_si256(_mm_set_epi8(5, 4, 5, 4, 5, 4, 5, 4, 1, 0, 1, 0, 1, 0, 1, 0));
    const __m256i spreadB = _mm256_broadcastsi128_si256(
        _mm_set_epi8(13, 12, 13, 12, 13, 12, 13, 12, 9, 8, 9, 8, 9, 8, 9, 8));
    const __m256i alphaOf = _mm256_broadcastsi128_si256(
        _mm_set_epi8(-1, 14, -1, 14, -1, 14, -1, 14, -1, 6, -1, 6, -1, 6, -1, 6));
    const __m256i scaleLanes = _mm256_broadcastsi128_si256(scale.lanes());
    const uint32_t* topRow = img.pixels;
    const uint32_t* bottomRow = img.pixels + img.width;
    // a * 256 + (b - a) * f, shifted down 8, is a + floor((b - a) * f / 256): one high multiply
    // of 2 (b - a) by f * 128, both within 16 bits
    const auto lerp16 = [](__m256i a, __m256i b, __m256i f128) __attribute__((always_inline)) {
        const __m256i diff = _mm256_sub_epi16(b, a);
        return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_add_epi16(diff, diff), f128));
    };
    struct Lanes {
        uint32_t at[8];  // texel index of each pixel's top-left tap
        __m256i fu, fv;
    };
    const auto lanesOf = [&](__m256i uu, __m256i vv) __attribute__((always_inline)) {
        Lanes l;
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), width),
                                               _mm256_srai_epi32(uu, 16));
        const __m128i low = _mm256_castsi256_si128(index);
        const __m128i high = _mm256_extracti128_si256(index, 1);
        const uint64_t i01 = uint64_t(_mm_cvtsi128_si64(low));
        const uint64_t i23 = uint64_t(_mm_extract_epi64(low, 1));
        const uint64_t i45 = uint64_t(_mm_cvtsi128_si64(high));
        const uint64_t i67 = uint64_t(_mm_extract_epi64(high, 1));
        l.at[0] = uint32_t(i01), l.at[1] = uint32_t(i01 >> 32);
        l.at[2] = uint32_t(i23), l.at[3] = uint32_t(i23 >> 32);
        l.at[4] = uint32_t(i45), l.at[5] = uint32_t(i45 >> 32);
        l.at[6] = uint32_t(i67), l.at[7] = uint32_t(i67 >> 32);
        l.fu = _mm256_and_si256(_mm256_srli_epi32(uu, 1), weightBits);
        l.fv = _mm256_and_si256(_mm256_srli_epi32(vv, 1), weightBits);
        return l;
    };
    // Pixels 0, 1, 4, 5 of `l` (or 2, 3, 6, 7 when `second`) filtered and, but for "add",
    // blended onto `under` (the target's pixels in the same order, 16-bit lanes).
    const auto filterBlend = [&](const Lanes& l, bool second, __m256i under)
        __attribute__((always_inline)) {
        const int k = second ? 2 : 0;
        // [left i, left j, right i, right j] of two pixels' taps
        const auto pair =
            [](const uint32_t* row, uint32_t i, uint32_t j) __attribute__((always_inline)) {
            return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + j)));
        };
        const auto taps = [&](const uint32_t* row) __attribute__((always_inline)) {
            return _mm256_inserti128_si256(_mm256_castsi128_si256(pair(row, l.at[k], l.at[k + 1])),
                                           pair(row, l.at[k + 4], l.at[k + 5]), 1);
        };
        const __m256i spread = second ? spreadB : spreadA;
        const __m256i wx = _mm256_shuffle_epi8(l.fu, spread);
        const __m256i wy = _mm256_shuffle_epi8(l.fv, spread);
        const __m256i top = taps(topRow), bottom = taps(bottomRow);
        // the column first, then across, as one pixel at a time does
        const __m256i left =
            lerp16(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero), wy);
        const __m256i right =
            lerp16(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero), wy);
        __m256i src = lerp16(left, right, wx);
        if constexpr (!plain) src = _mm256_srli_epi16(_mm256_mullo_epi16(src, scaleLanes), 8);
        if constexpr (op == BlitOp::Add) return src;
        const __m256i alpha = _mm256_shuffle_epi8(src, alphaOf);
        __m256i t = _mm256_add_epi16(
            _mm256_mullo_epi16(under, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)),
            _mm256_set1_epi16(128));
        // (t + (t >> 8)) >> 8 is (t * 257) >> 16 for every 16-bit t: one multiply
        t = _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
        if constexpr (op == BlitOp::Over) t = _mm256_add_epi16(t, src);
        return t;
    };
    const auto along = [](int32_t start, int32_t step, __m256i k) __attribute__((always_inline)) {
        return _mm256_add_epi32(_mm256_set1_epi32(start),
                                _mm256_mullo_epi32(_mm256_set1_epi32(step), k));
    };
    const __m256i lanes = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const auto eight = [&](uint32_t * target, const Lanes& l, const __m256i* own)
        __attribute__((always_inline)) {
        const __m256i dst = own ? _mm256_maskload_epi32(reinterpret_cast<const int*>(target), *own)
                                : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target));
        __m256i out = _mm256_packus_epi16(filterBlend(l, false, _mm256_unpacklo_epi8(dst, zero)),
                                          filterBlend(l, true, _mm256_unpackhi_epi8(dst, zero)));
        if constexpr (op == BlitOp::Add) out = _mm256_adds_epu8(out, dst);
        if (own)
            _mm256_maskstore_epi32(reinterpret_cast<int*>(target), *own, out);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), out);
    };
    __m256i uu = along(u, du, lanes), vv = along(v, dv, lanes);
    const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(du) * 8));
    const __m256i stepV = _mm256_set1_epi32(int32_t(uint32_t(dv) * 8));
    for (; count >= 8; count -= 8, d += 8) {
        eight(d, lanesOf(uu, vv), nullptr);
        uu = _mm256_add_epi32(uu, stepU), vv = _mm256_add_epi32(vv, stepV);
    }
    if (count == 0) return;
    u = _mm256_cvtsi256_si32(uu), v = _mm256_cvtsi256_si32(vv);
    const __m256i last = _mm256_set1_epi32(count - 1);
    if (count > 4) {
        const __m256i own = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes);
        const __m256i k = _mm256_min_epi32(lanes, last);
        eight(d, lanesOf(along(u, du, k), along(v, dv, k)), &own);
        return;
    }
    // Pixels 0..3 in the lanes of pixels 0, 1, 4, 5.
    const __m128i own = _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_set_epi32(3, 2, 1, 0));
    const __m256i k = _mm256_min_epi32(_mm256_set_epi32(3, 3, 3, 2, 3, 2, 1, 0), last);
    const __m128i dst = _mm_maskload_epi32(reinterpret_cast<const int*>(d), own);
    const __m256i t =
        filterBlend(lanesOf(along(u, du, k), along(v, dv, k)), false, _mm256_cvtepu8_epi16(dst));
    __m128i out = _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(t, t), 0x08));
    if constexpr (op == BlitOp::Add) out = _mm_adds_epu8(out, dst);
    _mm_maskstore_epi32(reinterpret_cast<int*>(d), own, out);
}
#ifdef __AVX512BW__
// drawRunInside sixteen pixels at a time, in registers twice as wide: pixels 4k and 4k + 1 of
// a group in one register's k-th 128 bits, 4k + 2 and 4k + 3 in another's. A run's last
// pixels, fewer than sixteen, take one more step under a mask, or the eight-pixel code.
// (The masked forms of shifts, broadcasts and inserts, all lanes set, stand in for the plain
// ones, whose undefined pass-through this compiler takes for an uninitialised value.)
constexpr __mmask16 kAll = 0xffff;

template <BlitOp op, bool plain>
inline void drawRunInsideWide(uint32_t* d, const Image& img, int32_t u, int32_t v, int32_t du,
                              int32_t dv, int count, const Scale& scale) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i width = _mm512_set1_epi32(img.width);
    const __m512i weightBits = _mm512_set1_epi32(0x7f80);
    const __m512i spreadA = _mm512_maskz_broadcast_i32x4(
        kAll, _mm_set_epi8(5, 4, 5, 4, 5, 4, 5, 4, 1, 0, 1, 0, 1, 0, 1, 0));
    const __m512i spreadB = _mm512_maskz_broadcast_i32x4(
        kAll, _mm_set_epi8(13, 12, 13, 12, 13, 12, 13, 12, 9, 8, 9, 8, 9, 8, 9, 8));
    const __m512i alphaOf = _mm512_maskz_broadcast_i32x4(
        kAll, _mm_set_epi8(-1, 14, -1, 14, -1, 14, -1, 14, -1, 6, -1, 6, -1, 6, -1, 6));
    const __m512i scaleLanes = _mm512_maskz_broadcast_i32x4(kAll, scale.lanes());
    const uint32_t* topRow = img.pixels;
    const uint32_t* bottomRow = img.pixels + img.width;
    const auto lerp16 = [](__m512i a, __m512i b, __m512i f128) __attribute__((always_inline)) {
        const __m512i diff = _mm512_sub_epi16(b, a);
        return _mm512_add_epi16(a, _mm512_mulhi_epi16(_mm512_add_epi16(diff, diff), f128));
    };
    const __m512i lanes = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    __m512i uu =
        _mm512_add_epi32(_mm512_set1_epi32(u), _mm512_mullo_epi32(_mm512_set1_epi32(du), lanes));
    __m512i vv =
        _mm512_add_epi32(_mm512_set1_epi32(v), _mm512_mullo_epi32(_mm512_set1_epi32(dv), lanes));
    const __m512i stepU = _mm512_set1_epi32(int32_t(uint32_t(du) * 16));
    const __m512i stepV = _mm512_set1_epi32(int32_t(uint32_t(dv) * 16));
    // Sixteen pixels from `d`, those of the lanes in `own` written: the target is read and
    // written under the mask, so lanes past a run's end touch nothing.
    const auto sixteen = [&](uint32_t * d, __m512i uu, __m512i vv, __mmask16 own)
        __attribute__((always_inline)) {
        alignas(64) uint32_t at[16];
        _mm512_store_si512(
            at, _mm512_add_epi32(_mm512_mullo_epi32(_mm512_maskz_srai_epi32(kAll, vv, 16), width),
                                 _mm512_maskz_srai_epi32(kAll, uu, 16)));
        const __m512i fu = _mm512_and_si512(_mm512_maskz_srli_epi32(kAll, uu, 1), weightBits);
        const __m512i fv = _mm512_and_si512(_mm512_maskz_srli_epi32(kAll, vv, 1), weightBits);
        const __m512i dst = own == kAll ? _mm512_loadu_si512(d) : _mm512_maskz_loadu_epi32(own, d);
        const auto half = [&](int k, __m512i spread, __m512i under) __attribute__((always_inline)) {
            const auto pair =
                [](const uint32_t* row, uint32_t i, uint32_t j) __attribute__((always_inline)) {
                return _mm_unpacklo_epi32(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i)),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + j)));
            };
            const auto taps = [&](const uint32_t* row) __attribute__((always_inline)) {
                const __m256i low =
                    _mm256_inserti128_si256(_mm256_castsi128_si256(pair(row, at[k], at[k + 1])),
                                            pair(row, at[k + 4], at[k + 5]), 1);
                const __m256i high =
                    _mm256_inserti128_si256(_mm256_castsi128_si256(pair(row, at[k + 8], at[k + 9])),
                                            pair(row, at[k + 12], at[k + 13]), 1);
                return _mm512_maskz_inserti64x4(0xff, _mm512_castsi256_si512(low), high, 1);
            };
            const __m512i wx = _mm512_shuffle_epi8(fu, spread),
                          wy = _mm512_shuffle_epi8(fv, spread);
            const __m512i top = taps(topRow), bottom = taps(bottomRow);
            const __m512i left =
                lerp16(_mm512_unpacklo_epi8(top, zero), _mm512_unpacklo_epi8(bottom, zero), wy);
            const __m512i right =
                lerp16(_mm512_unpackhi_epi8(top, zero), _mm512_unpackhi_epi8(bottom, zero), wy);
            __m512i src = lerp16(left, right, wx);
            if constexpr (!plain) src = _mm512_srli_epi16(_mm512_mullo_epi16(src, scaleLanes), 8);
            if constexpr (op == BlitOp::Add) return src;
            const __m512i alpha = _mm512_shuffle_epi8(src, alphaOf);
            __m512i t = _mm512_add_epi16(
                _mm512_mullo_epi16(under, _mm512_sub_epi16(_mm512_set1_epi16(255), alpha)),
                _mm512_set1_epi16(128));
            t = _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
            if constexpr (op == BlitOp::Over) t = _mm512_add_epi16(t, src);
            return t;
        };
        __m512i out = _mm512_packus_epi16(half(0, spreadA, _mm512_unpacklo_epi8(dst, zero)),
                                          half(2, spreadB, _mm512_unpackhi_epi8(dst, zero)));
        if constexpr (op == BlitOp::Add) out = _mm512_adds_epu8(out, dst);
        if (own == kAll)
            _mm512_storeu_si512(d, out);
        else
            _mm512_mask_storeu_epi32(d, own, out);
    };
    for (; count >= 16; count -= 16, d += 16) {
        sixteen(d, uu, vv, kAll);
        uu = _mm512_add_epi32(uu, stepU), vv = _mm512_add_epi32(vv, stepV);
    }
    // The last pixels, fewer than sixteen: eight or fewer are left to the eight-pixel code (the
    // same values), more take one more step, the spare lanes repeating the last pixel (its taps
    // are inside) and not written.
    if (count <= 8) {
        if (count > 0)
            drawRunInside<op, plain>(d, img, _mm512_cvtsi512_si32(uu), _mm512_cvtsi512_si32(vv), du,
                                     dv, count, scale);
        return;
    }
    const __m512i k = _mm512_maskz_min_epi32(kAll, lanes, _mm512_set1_epi32(count - 1));
    const auto along = [&](__m512i from, int32_t step) __attribute__((always_inline)) {
        return _mm512_add_epi32(_mm512_set1_epi32(_mm512_cvtsi512_si32(from)),
                                _mm512_mullo_epi32(_mm512_set1_epi32(step), k));
    };
    sixteen(d, along(uu, du), along(vv, dv), __mmask16((1u << count) - 1));
}
#endif
#else
// Four neighbouring pixels, all taps inside: the same arithmetic as one pixel at a time (so the
// same values), with the target read, blended and written four at a time.
template <BlitOp op>
inline void drawInside4(uint32_t* d, const Image& img, int32_t u, int32_t v, int32_t du, int32_t dv,
                        const Scale& scale) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const int32_t us[4] = {u, int32_t(u + uint32_t(du)), int32_t(u + 2 * uint32_t(du)),
                           int32_t(u + 3 * uint32_t(du))};
    const int32_t vs[4] = {v, int32_t(v + uint32_t(dv)), int32_t(v + 2 * uint32_t(dv)),
                           int32_t(v + 3 * uint32_t(dv))};
    const __m128i uu = _mm_loadu_si128(reinterpret_cast<const __m128i*>(us));
    const __m128i vv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vs));
    // each pixel's weight in the four lanes of its channels: pixels 0 and 1, then 2 and 3
    const auto weights = [](__m128i fixed, __m128i(&out)[2]) {
        const __m128i f = _mm_and_si128(_mm_srli_epi32(fixed, 8), _mm_set1_epi32(0xff));
        const __m128i pairs = _mm_unpacklo_epi16(_mm_packs_epi32(f, f), _mm_packs_epi32(f, f));
        out[0] = _mm_unpacklo_epi32(pairs, pairs);
        out[1] = _mm_unpackhi_epi32(pairs, pairs);
    };
    __m128i wx[2], wy[2];
    weights(uu, wx);
    weights(vv, wy);
    // a * (256 - f) + b * f as a * 256 + (b - a) * f: one multiply, and the same value (it fits
    // 16 bits, so the wrap-around of the lanes cancels out)
    const auto lerp16 = [](__m128i a, __m128i b, __m128i f) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), f)), 8);
    };
    __m128i filtered[2];
    for (int pair = 0; pair < 2; ++pair) {
        const uint32_t* row0 =
            img.pixels + size_t(vs[2 * pair] >> 16) * img.width + (us[2 * pair] >> 16);
        const uint32_t* row1 =
            img.pixels + size_t(vs[2 * pair + 1] >> 16) * img.width + (us[2 * pair + 1] >> 16);
        const auto taps = [](const uint32_t* p) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        };
        // left taps of both pixels, then right taps
        const __m128i top = _mm_unpacklo_epi32(taps(row0), taps(row1));
        const __m128i bottom = _mm_unpacklo_epi32(taps(row0 + img.width), taps(row1 + img.width));
        // the column first, then across, as one pixel at a time does
        const __m128i left =
            lerp16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero), wy[pair]);
        const __m128i right =
            lerp16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero), wy[pair]);
        filtered[pair] = lerp16(left, right, wx[pair]);
        if (!scale.identity())
            filtered[pair] = _mm_srli_epi16(_mm_mullo_epi16(filtered[pair], scale.lanes()), 8);
    }
    __m128i* target = reinterpret_cast<__m128i*>(d);
    const __m128i dst = _mm_loadu_si128(target);
    __m128i out;
    if constexpr (op == BlitOp::Add) {
        out = _mm_adds_epu8(_mm_packus_epi16(filtered[0], filtered[1]), dst);
    } else {
        __m128i halves[2] = {_mm_unpacklo_epi8(dst, zero), _mm_unpackhi_epi8(dst, zero)};
        for (int h = 0; h < 2; ++h) {
            const __m128i s = filtered[h];
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
            __m128i t =
                _mm_add_epi16(_mm_mullo_epi16(halves[h], _mm_sub_epi16(_mm_set1_epi16(255), alpha)),
                              _mm_set1_epi16(128));
            t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            if constexpr (op == BlitOp::Over) t = _mm_add_epi16(t, s);
            halves[h] = t;
        }
        out = _mm_packus_epi16(halves[0], halves[1]);
    }
    _mm_storeu_si128(target, out);
#else
    for (int k = 0; k < 4; ++k, u += du, v += dv) drawInside<op>(d[k], img, u, v, scale);
#endif
}
#endif

// On the rim (some tap inside): taps outside the image are transparent.
template <BlitOp op>
inline void drawRim(uint32_t& d, const Image& img, int32_t u, int32_t v, const Scale& scale) {
    const int x = u >> 16, y = v >> 16;  // -1 .. width - 1, -1 .. height - 1
    const uint32_t fx = (uint32_t(u) >> 8) & 0xff, fy = (uint32_t(v) >> 8) & 0xff;
    const bool left = x >= 0, right = x + 1 < img.width, top = y >= 0, bottom = y + 1 < img.height;
    const std::ptrdiff_t i = std::ptrdiff_t(y) * img.width + x;
    const uint32_t p00 = top && left ? img.pixels[i] : 0;
    const uint32_t p01 = top && right ? img.pixels[i + 1] : 0;
    const uint32_t p10 = bottom && left ? img.pixels[i + img.width] : 0;
    const uint32_t p11 = bottom && right ? img.pixels[i + img.width + 1] : 0;
    if ((p00 | p01 | p10 | p11) == 0) return;
#ifdef __SSE2__
    blend16<op>(d,
                bilinear(_mm_set_epi32(0, 0, int(p01), int(p00)),
                         _mm_set_epi32(0, 0, int(p11), int(p10)), fx, fy),
                scale);
#else
    uint32_t s = bilinearPortable(p00, p01, p10, p11, fx, fy);
    if (!scale.identity()) s = scale.apply(s);
    blend<op>(d, s);
#endif
}

}  // namespace
}  // namespace engine
