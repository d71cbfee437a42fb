#pragma once
// The row loop and pixel kernels of blitAffine. Compiled twice: for the baseline instruction set
// (AffineBlit.cpp) and with AVX2 (AffineBlitAvx2.cpp, used when the processor has it); both give
// the same pixels. Included nowhere else.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __AVX2__
#include <immintrin.h>
#endif

#include "engine/render/AffineBlit.h"

namespace engine {
namespace detail {
void blitAffineAvx2(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                    int sourceHeight, const AffineTransform& surfaceToTexel, const ClipBox& box,
                    const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint);
}  // namespace detail

namespace {

// --- one pixel, portable: two channels at a time in 0x00ff00ff lanes ----------------------------

inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {  // w: weight of b, 0..256
    const uint32_t rb = (((a & 0xff00ffu) * (256 - w) + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const uint32_t ag =
        (((a >> 8) & 0xff00ffu) * (256 - w) + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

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

template <BlitOp op>
inline void blend(uint32_t& d, uint32_t s) {
    if constexpr (op == BlitOp::Over)
        d = s + mulDiv255(d, 255 - (s >> 24));
    else if constexpr (op == BlitOp::OutReverse)
        d = mulDiv255(d, 255 - (s >> 24));
    else
        d = addSaturated(d, s);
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
    uint32_t s = lerp(lerp(row[0], row[1], fx), lerp(row[img.width], row[img.width + 1], fx), fy);
    if (!scale.identity()) s = scale.apply(s);
    blend<op>(d, s);
#endif
}

// Four neighbouring pixels, all taps inside: the same arithmetic as one pixel at a time (so the
// same values), with the target read, blended and written four at a time.
template <BlitOp op, bool partial = false>
inline void drawInside4(uint32_t* d, const Image& img, int32_t u, int32_t v, int32_t du, int32_t dv,
                        const Scale& scale, [[maybe_unused]] int count = 4) {
#if defined(__AVX2__)
    // The four pixels side by side in one register, channels in 16-bit lanes. A partial run
    // (`count` < 4) repeats its last pixel in the spare lanes and writes only its own.
    const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
    const __m128i steps = partial ? _mm_min_epi32(lanes, _mm_set1_epi32(count - 1)) : lanes;
    const __m128i own = _mm_cmpgt_epi32(_mm_set1_epi32(count), lanes);
    const __m128i uu = _mm_add_epi32(_mm_set1_epi32(u), _mm_mullo_epi32(_mm_set1_epi32(du), steps));
    const __m128i vv = _mm_add_epi32(_mm_set1_epi32(v), _mm_mullo_epi32(_mm_set1_epi32(dv), steps));
    // a pixel's weight is bits 8..15 of its coordinate: that byte, in each of its four lanes
    const __m128i spread = _mm_set_epi8(13, 13, 13, 13, 9, 9, 9, 9, 5, 5, 5, 5, 1, 1, 1, 1);
    const __m256i wx = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(uu, spread));
    const __m256i wy = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(vv, spread));
    const __m128i at = _mm_add_epi32(
        _mm_mullo_epi32(_mm_srai_epi32(vv, 16), _mm_set1_epi32(img.width)), _mm_srai_epi32(uu, 16));
    const auto taps = [&](int i) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(img.pixels + i));
    };
    const int at0 = _mm_cvtsi128_si32(at), at1 = _mm_extract_epi32(at, 1);
    const int at2 = _mm_extract_epi32(at, 2), at3 = _mm_extract_epi32(at, 3);
    const __m128i top[4] = {taps(at0), taps(at1), taps(at2), taps(at3)};
    const __m128i bottom[4] = {taps(at0 + img.width), taps(at1 + img.width), taps(at2 + img.width),
                               taps(at3 + img.width)};
    // left taps of the four pixels, then right taps
    const auto split = [](const __m128i(&taps)[4], __m256i& left, __m256i& right) {
        const __m128i first = _mm_unpacklo_epi32(taps[0], taps[1]);
        const __m128i second = _mm_unpacklo_epi32(taps[2], taps[3]);
        left = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(first, second));
        right = _mm256_cvtepu8_epi16(_mm_unpackhi_epi64(first, second));
    };
    __m256i topLeft, topRight, bottomLeft, bottomRight;
    split(top, topLeft, topRight);
    split(bottom, bottomLeft, bottomRight);
    // a * 256 + (b - a) * f, as the one-pixel path
    const auto lerp16 = [](__m256i a, __m256i b, __m256i f) {
        return _mm256_srli_epi16(_mm256_add_epi16(_mm256_slli_epi16(a, 8),
                                                  _mm256_mullo_epi16(_mm256_sub_epi16(b, a), f)),
                                 8);
    };
    __m256i s = lerp16(lerp16(topLeft, bottomLeft, wy), lerp16(topRight, bottomRight, wy), wx);
    if (!scale.identity())
        s = _mm256_srli_epi16(_mm256_mullo_epi16(s, _mm256_broadcastsi128_si256(scale.lanes())), 8);
    __m128i* target = reinterpret_cast<__m128i*>(d);
    const __m128i dst = partial ? _mm_maskload_epi32(reinterpret_cast<const int*>(d), own)
                                : _mm_loadu_si128(target);
    __m128i out;
    if constexpr (op == BlitOp::Add) {
        out = _mm_adds_epu8(
            _mm_packus_epi16(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1)), dst);
    } else {
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
        __m256i t =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(dst),
                                                _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)),
                             _mm256_set1_epi16(128));
        // (t + (t >> 8)) >> 8 is (t * 257) >> 16 for every 16-bit t: one multiply
        t = _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
        if constexpr (op == BlitOp::Over) t = _mm256_add_epi16(t, s);
        out = _mm_packus_epi16(_mm256_castsi256_si128(t), _mm256_extracti128_si256(t, 1));
    }
    if (partial)
        _mm_maskstore_epi32(reinterpret_cast<int*>(d), own, out);
    else
        _mm_storeu_si128(target, out);
#elif defined(__SSE2__)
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
    uint32_t s = lerp(lerp(p00, p01, fx), lerp(p10, p11, fx), fy);
    if (!scale.identity()) s = scale.apply(s);
    blend<op>(d, s);
#endif
}

// Rounding helpers that stay inline (no libm calls in the row set-up).
inline int floorInt(double v) {
    const int i = int(v);
    return i - (v < i);
}
inline int ceilInt(double v) {
    const int i = int(v);
    return i + (v > i);
}
inline int32_t toFixed(double v) { return int32_t(v * 65536.0 + (v >= 0 ? 0.5 : -0.5)); }

// Narrows [from, to) to the x where lo < start + x * step < hi; `inverse` is 1 / step.
inline void narrow(double start, double step, double inverse, double lo, double hi, double& from,
                   double& to) {
    if (std::fabs(step) < 1e-9) {
        if (start <= lo || start >= hi) to = from;
        return;
    }
    double a = (lo - start) * inverse, b = (hi - start) * inverse;
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}

// A small image is drawn from a copy with a transparent border: every pixel with a tap in the
// image then has all four in the copy, so the whole row takes the quick path (rim pixels, about
// a third of a 16 x 16 stamp, cost several times an inside one). Bigger images are not copied:
// their rim is a small part of them, and a drawing split over many clip boxes would copy them
// again for each box.
constexpr int kMostPaddedTexels = 66 * 66;

const Image* padded(const Image& img, const ClipBox& box, const ClipBox& clip) {
    const int w = img.width + 2, h = img.height + 2;
    const int64_t drawn = int64_t(std::min(box.x1, clip.x1) - std::max(box.x0, clip.x0)) *
                          (std::min(box.y1, clip.y1) - std::max(box.y0, clip.y0));
    // copying costs a fraction of drawing a pixel: worth it unless the drawing is much smaller
    if (int64_t(w) * h > kMostPaddedTexels || int64_t(w) * h > 2 * drawn) return nullptr;
    thread_local std::vector<uint32_t> pixels;
    thread_local Image copy;
    pixels.assign(size_t(w) * h, 0);
    for (int y = 0; y < img.height; ++y)
        std::copy_n(img.pixels + size_t(y) * img.width, img.width,
                    pixels.data() + size_t(y + 1) * w + 1);
    copy = {pixels.data(), w, h};
    return &copy;
}

template <BlitOp op>
void blitRows(const PixelBuffer& target, const Image& img, const Image* pad,
              const AffineTransform& m, const ClipBox& box, const ClipBox& clip,
              const Scale& scale) {
    const int32_t du = toFixed(m.a), dv = toFixed(m.b);
    const double inverseA = std::fabs(m.a) < 1e-9 ? 0 : 1.0 / m.a;
    const double inverseB = std::fabs(m.b) < 1e-9 ? 0 : 1.0 / m.b;
    const uint32_t innerW = uint32_t(img.width - 1), innerH = uint32_t(img.height - 1);
    const int rowFrom = std::max(box.y0, clip.y0), rowTo = std::min(box.y1, clip.y1);
    for (int y = rowFrom; y < rowTo; ++y) {
        // texel coordinates at x = 0 of this row, from texel centres (the bilinear taps)
        const double u0 = m.c * (y + 0.5) + m.tx - 0.5 + m.a * 0.5;
        const double v0 = m.d * (y + 0.5) + m.ty - 0.5 + m.b * 0.5;
        double from = box.x0, to = box.x1;
        narrow(u0, m.a, inverseA, -1, img.width, from, to);
        narrow(v0, m.b, inverseB, -1, img.height, from, to);
        if (from >= to) continue;
        const int xs = std::max(box.x0, floorInt(from) - 1);
        const int xe = std::min(box.x1, ceilInt(to) + 1);
        // The row is stepped from its own start whatever the clip, so clipped pixels match.
        const int cs = std::max(xs, clip.x0), ce = std::min(xe, clip.x1);
        if (cs >= ce) continue;
        int32_t u = int32_t(toFixed(u0 + m.a * xs) + int64_t(du) * (cs - xs));
        int32_t v = int32_t(toFixed(v0 + m.b * xs) + int64_t(dv) * (cs - xs));
        uint32_t* out = target.pixels + size_t(y) * target.width;
        const auto inside = [&](int64_t uu, int64_t vv) {  // all four taps in the image
            return uint64_t(uu >> 16) < innerW && uint64_t(vv >> 16) < innerH;
        };
        const auto touches = [&](int64_t uu, int64_t vv) {  // some tap in the image
            return uu > -65536 && vv > -65536 && (uu >> 16) < img.width && (vv >> 16) < img.height;
        };
        // The pixels that pass either test are one run (where two intervals of a line meet),
        // found walking in from both ends.
        const auto at = [&](int k, int64_t& uu, int64_t& vv) {
            uu = u + int64_t(du) * (k - cs), vv = v + int64_t(dv) * (k - cs);
        };
        int x = cs, end = ce;
        int64_t uu, vv;
        const Image* source = &img;
        if (pad) {
            for (; x < end; ++x) {
                at(x, uu, vv);
                if (touches(uu, vv)) break;
            }
            for (; end > x; --end) {
                at(end - 1, uu, vv);
                if (touches(uu, vv)) break;
            }
            source = pad;  // the same texels, one further on
            u += 65536, v += 65536;
        } else {
            for (; x < end; ++x) {
                at(x, uu, vv);
                if (inside(uu, vv)) break;
                if (touches(uu, vv)) drawRim<op>(out[x], img, int32_t(uu), int32_t(vv), scale);
            }
            for (; end > x; --end) {
                at(end - 1, uu, vv);
                if (inside(uu, vv)) break;
                if (touches(uu, vv))
                    drawRim<op>(out[end - 1], img, int32_t(uu), int32_t(vv), scale);
            }
        }
        u = int32_t(u + int64_t(du) * (x - cs)), v = int32_t(v + int64_t(dv) * (x - cs));
        for (; x + 4 <= end; x += 4, u += 4 * du, v += 4 * dv)
            drawInside4<op>(out + x, *source, u, v, du, dv, scale);
#ifdef __AVX2__
        if (x < end) drawInside4<op, true>(out + x, *source, u, v, du, dv, scale, end - x);
#else
        for (; x < end; ++x, u += du, v += dv) drawInside<op>(out[x], *source, u, v, scale);
#endif
    }
}

void blitRowsFor(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                 int sourceHeight, const AffineTransform& m, const ClipBox& box,
                 const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint) {
    const Image img{source, sourceWidth, sourceHeight};
    opacity = std::min(opacity, 256u);
    const auto channel = [&](uint8_t c) { return (c * opacity + 127) / 255; };
    const Scale scale{channel(tint.b), channel(tint.g), channel(tint.r), opacity};
    const Image* pad = padded(img, box, clip);
    switch (op) {
        case BlitOp::Over:
            blitRows<BlitOp::Over>(target, img, pad, m, box, clip, scale);
            break;
        case BlitOp::OutReverse:
            blitRows<BlitOp::OutReverse>(target, img, pad, m, box, clip, scale);
            break;
        case BlitOp::Add:
            blitRows<BlitOp::Add>(target, img, pad, m, box, clip, scale);
            break;
    }
}

}  // namespace
}  // namespace engine
