#pragma once
// The row loop of blitAffine. Compiled three times: for the baseline instruction set
// (AffineBlit.cpp), with AVX2 (AffineBlitAvx2.cpp) and with AVX-512 (AffineBlitAvx512.cpp), the
// widest the processor has being used; all give the same pixels. Included nowhere else.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

#include "engine/render/AffineBlit.h"
#include "engine/render/AffineBlitPixels.h"

namespace engine {
namespace detail {
void blitAffineAvx512(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                      int sourceHeight, const AffineTransform& surfaceToTexel, const ClipBox& box,
                      const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint,
                      ImageIdentity identity);
void blitAffineAvx2(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                    int sourceHeight, const AffineTransform& surfaceToTexel, const ClipBox& box,
                    const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint,
                    ImageIdentity identity);
}  // namespace detail

namespace {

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

// An image is drawn from a copy with a transparent border: every pixel with a tap in the image
// then has all four in the copy, so the whole row takes the quick path (rim pixels, about a third
// of a 16 x 16 stamp, cost several times an inside one). The border is wide enough that the few
// pixels either side of a row's run, which sample only the border, usually have all their taps
// in the copy too: a transparent source leaves the target exactly as it was, whatever the
// operator, so they need not be told apart.
constexpr int kBorder = 4, kMostPaddedSide = 64;
constexpr size_t kMostKeptTexels = size_t(2) << 20;  // all kept copies together: 8 MB

}  // namespace

namespace detail {
// The image with a border of kBorder transparent texels on every side, kept from an earlier
// draw or made for this one (AffineBlit.cpp, whatever code draws the rows), or null when drawing
// from the image itself pays better.
const uint32_t* borderedCopy(const uint32_t* pixels, int width, int height,
                             const ImageIdentity& identity, const ClipBox& box,
                             const ClipBox& clip);
}  // namespace detail

namespace {

// Where a row's quick pixels lie: `count` pixels from `out`, the first at texel `u`, `v`.
struct Run {
    uint32_t* out;
    int32_t u, v;
    int count;
};

// The pixels [cs, ce) of a row that may touch the image (none when cs >= ce), and the texel
// coordinates at cs, 16.16 fixed point.
struct RowStart {
    int cs, ce;
    int32_t u, v;
};

struct RowSetUp {
    const AffineTransform& m;
    int width, height;  // the image's
    ClipBox box, clip;
    int32_t du, dv;
    double inverseA, inverseB;

    // Rows [y, y + n): each row is narrowed to where its texel coordinates come near the
    // image, and is stepped from its own start whatever the clip, so clipped pixels match.
    void rows(int y, int n, RowStart* out) const {
        int k = 0;
#ifdef __AVX512F__
        for (; k + 8 <= n; k += 8) eightRows(y + k, out + k);
#endif
#ifdef __AVX2__
        for (; k + 4 <= n; k += 4) fourRows(y + k, out + k);
#endif
        for (; k < n; ++k) out[k] = row(y + k);
    }

    RowStart row(int y) const {
        // texel coordinates at x = 0 of this row, from texel centres (the bilinear taps)
        const double u0 = m.c * (y + 0.5) + m.tx - 0.5 + m.a * 0.5;
        const double v0 = m.d * (y + 0.5) + m.ty - 0.5 + m.b * 0.5;
        double from = box.x0, to = box.x1;
        narrow(u0, m.a, inverseA, -1, width, from, to);
        narrow(v0, m.b, inverseB, -1, height, from, to);
        if (from >= to) return {0, 0, 0, 0};
        const int xs = std::max(box.x0, floorInt(from) - 1);
        const int xe = std::min(box.x1, ceilInt(to) + 1);
        const int cs = std::max(xs, clip.x0), ce = std::min(xe, clip.x1);
        if (cs >= ce) return {0, 0, 0, 0};
        // m.a * xs is a float product
        return {cs, ce, int32_t(toFixed(u0 + m.a * xs) + int64_t(du) * (cs - xs)),
                int32_t(toFixed(v0 + m.b * xs) + int64_t(dv) * (cs - xs))};
    }

#ifdef __AVX2__
    // `row` for four rows side by side: the same operations on the same doubles in the same
    // order (no fused multiply-add), so the same starts.
    void fourRows(int y, RowStart* out) const {
        const __m256d half = _mm256_set1_pd(0.5);
        const __m256d centre = _mm256_add_pd(
            _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(y), _mm_set_epi32(3, 2, 1, 0))), half);
        const auto start = [&](double c, double t, double step) {
            return _mm256_add_pd(
                _mm256_sub_pd(
                    _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(c), centre), _mm256_set1_pd(t)),
                    half),
                _mm256_set1_pd(step * 0.5));
        };
        const __m256d u0 = start(m.c, m.tx, m.a), v0 = start(m.d, m.ty, m.b);
        __m256d from = _mm256_set1_pd(box.x0), to = _mm256_set1_pd(box.x1);
        __m256d none = _mm256_setzero_pd();  // rows left with no pixels
        const auto narrow4 = [&](__m256d st, double step, double inverse, double lo, double hi) {
            const __m256d low = _mm256_set1_pd(lo), high = _mm256_set1_pd(hi);
            if (std::fabs(step) < 1e-9) {
                none = _mm256_or_pd(none, _mm256_or_pd(_mm256_cmp_pd(st, low, _CMP_LE_OQ),
                                                       _mm256_cmp_pd(st, high, _CMP_GE_OQ)));
                return;
            }
            const __m256d inv = _mm256_set1_pd(inverse);
            const __m256d a = _mm256_mul_pd(_mm256_sub_pd(low, st), inv);
            const __m256d b = _mm256_mul_pd(_mm256_sub_pd(high, st), inv);
            from = _mm256_max_pd(from, _mm256_min_pd(a, b));
            to = _mm256_min_pd(to, _mm256_max_pd(a, b));
        };
        narrow4(u0, m.a, inverseA, -1, width);
        narrow4(v0, m.b, inverseB, -1, height);
        none = _mm256_or_pd(none, _mm256_cmp_pd(from, to, _CMP_GE_OQ));
        // a mask of four doubles as a mask of four ints
        const auto narrowMask = [](__m256d mask) {
            return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
                _mm256_castpd_si256(mask), _mm256_set_epi32(7, 5, 3, 1, 6, 4, 2, 0)));
        };
        // floor and ceiling as floorInt and ceilInt take them (a true mask is -1)
        const __m128i fromInt = _mm256_cvttpd_epi32(from), toInt = _mm256_cvttpd_epi32(to);
        const __m128i below =
            narrowMask(_mm256_cmp_pd(from, _mm256_cvtepi32_pd(fromInt), _CMP_LT_OQ));
        const __m128i above = narrowMask(_mm256_cmp_pd(to, _mm256_cvtepi32_pd(toInt), _CMP_GT_OQ));
        const __m128i one = _mm_set1_epi32(1);
        const __m128i xs = _mm_max_epi32(_mm_set1_epi32(box.x0),
                                         _mm_sub_epi32(_mm_add_epi32(fromInt, below), one));
        const __m128i xe =
            _mm_min_epi32(_mm_set1_epi32(box.x1), _mm_add_epi32(_mm_sub_epi32(toInt, above), one));
        const __m128i cs = _mm_max_epi32(xs, _mm_set1_epi32(clip.x0));
        const __m128i ce = _mm_min_epi32(xe, _mm_set1_epi32(clip.x1));
        // the step times the row's start is a float product, as in `row`
        const __m128 xsf = _mm_cvtepi32_ps(xs);
        const auto fixed = [&](__m256d st, float step, int32_t fixedStep) {
            const __m256d t =
                _mm256_add_pd(st, _mm256_cvtps_pd(_mm_mul_ps(_mm_set1_ps(step), xsf)));
            // v * 65536 + (v >= 0 ? 0.5 : -0.5), truncated
            const __m256d rounding = _mm256_blendv_pd(
                _mm256_set1_pd(-0.5), half, _mm256_cmp_pd(t, _mm256_setzero_pd(), _CMP_GE_OQ));
            const __m128i f = _mm256_cvttpd_epi32(
                _mm256_add_pd(_mm256_mul_pd(t, _mm256_set1_pd(65536.0)), rounding));
            return _mm_add_epi32(f,
                                 _mm_mullo_epi32(_mm_set1_epi32(fixedStep), _mm_sub_epi32(cs, xs)));
        };
        alignas(16) int32_t csOut[4], ceOut[4], uOut[4], vOut[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(csOut), cs);
        // a row with no pixels ends where it starts
        _mm_store_si128(reinterpret_cast<__m128i*>(ceOut),
                        _mm_blendv_epi8(ce, cs, narrowMask(none)));
        _mm_store_si128(reinterpret_cast<__m128i*>(uOut), fixed(u0, m.a, du));
        _mm_store_si128(reinterpret_cast<__m128i*>(vOut), fixed(v0, m.b, dv));
        for (int k = 0; k < 4; ++k) out[k] = {csOut[k], ceOut[k], uOut[k], vOut[k]};
    }
#endif
#ifdef __AVX512F__
    // `fourRows` for eight rows, in registers twice as wide: the same operations in the same
    // order, so the same starts.
    void eightRows(int y, RowStart* out) const {
        // (masked forms, all lanes set, for the reason given at drawRunInsideWide)
        constexpr __mmask8 kEight = 0xff;
        const __m512d half = _mm512_set1_pd(0.5);
        const __m512d centre = _mm512_add_pd(
            _mm512_maskz_cvtepi32_pd(
                kEight,
                _mm256_add_epi32(_mm256_set1_epi32(y), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0))),
            half);
        const auto start = [&](double c, double t, double step) {
            return _mm512_add_pd(
                _mm512_sub_pd(
                    _mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(c), centre), _mm512_set1_pd(t)),
                    half),
                _mm512_set1_pd(step * 0.5));
        };
        const __m512d u0 = start(m.c, m.tx, m.a), v0 = start(m.d, m.ty, m.b);
        __m512d from = _mm512_set1_pd(box.x0), to = _mm512_set1_pd(box.x1);
        __mmask8 none = 0;  // rows left with no pixels
        const auto narrow8 = [&](__m512d st, double step, double inverse, double lo, double hi) {
            const __m512d low = _mm512_set1_pd(lo), high = _mm512_set1_pd(hi);
            if (std::fabs(step) < 1e-9) {
                none |= _mm512_cmp_pd_mask(st, low, _CMP_LE_OQ) |
                        _mm512_cmp_pd_mask(st, high, _CMP_GE_OQ);
                return;
            }
            const __m512d inv = _mm512_set1_pd(inverse);
            const __m512d a = _mm512_mul_pd(_mm512_sub_pd(low, st), inv);
            const __m512d b = _mm512_mul_pd(_mm512_sub_pd(high, st), inv);
            from = _mm512_maskz_max_pd(kEight, from, _mm512_maskz_min_pd(kEight, a, b));
            to = _mm512_maskz_min_pd(kEight, to, _mm512_maskz_max_pd(kEight, a, b));
        };
        narrow8(u0, m.a, inverseA, -1, width);
        narrow8(v0, m.b, inverseB, -1, height);
        none |= _mm512_cmp_pd_mask(from, to, _CMP_GE_OQ);
        // a mask of eight lanes as eight ints, -1 where set
        const auto lanesOf = [](__mmask8 mask) {
            const __m256i bits = _mm256_set_epi32(128, 64, 32, 16, 8, 4, 2, 1);
            return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(mask), bits), bits);
        };
        // floor and ceiling as floorInt and ceilInt take them
        const __m256i fromInt = _mm512_maskz_cvttpd_epi32(kEight, from),
                      toInt = _mm512_maskz_cvttpd_epi32(kEight, to);
        const __m256i below = lanesOf(
            _mm512_cmp_pd_mask(from, _mm512_maskz_cvtepi32_pd(kEight, fromInt), _CMP_LT_OQ));
        const __m256i above =
            lanesOf(_mm512_cmp_pd_mask(to, _mm512_maskz_cvtepi32_pd(kEight, toInt), _CMP_GT_OQ));
        const __m256i one = _mm256_set1_epi32(1);
        const __m256i xs = _mm256_max_epi32(
            _mm256_set1_epi32(box.x0), _mm256_sub_epi32(_mm256_add_epi32(fromInt, below), one));
        const __m256i xe = _mm256_min_epi32(_mm256_set1_epi32(box.x1),
                                            _mm256_add_epi32(_mm256_sub_epi32(toInt, above), one));
        const __m256i cs = _mm256_max_epi32(xs, _mm256_set1_epi32(clip.x0));
        const __m256i ce = _mm256_min_epi32(xe, _mm256_set1_epi32(clip.x1));
        // the step times the row's start is a float product, as in `row`
        const __m256 xsf = _mm256_cvtepi32_ps(xs);
        const auto fixed = [&](__m512d st, float step, int32_t fixedStep) {
            const __m512d t = _mm512_add_pd(
                st, _mm512_maskz_cvtps_pd(kEight, _mm256_mul_ps(_mm256_set1_ps(step), xsf)));
            // v * 65536 + (v >= 0 ? 0.5 : -0.5), truncated
            const __m512d rounding = _mm512_mask_blend_pd(
                _mm512_cmp_pd_mask(t, _mm512_setzero_pd(), _CMP_GE_OQ), _mm512_set1_pd(-0.5), half);
            const __m256i f = _mm512_maskz_cvttpd_epi32(
                kEight, _mm512_add_pd(_mm512_mul_pd(t, _mm512_set1_pd(65536.0)), rounding));
            return _mm256_add_epi32(
                f, _mm256_mullo_epi32(_mm256_set1_epi32(fixedStep), _mm256_sub_epi32(cs, xs)));
        };
        alignas(32) int32_t csOut[8], ceOut[8], uOut[8], vOut[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(csOut), cs);
        // a row with no pixels ends where it starts
        _mm256_store_si256(reinterpret_cast<__m256i*>(ceOut),
                           _mm256_blendv_epi8(ce, cs, lanesOf(none)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(uOut), fixed(u0, m.a, du));
        _mm256_store_si256(reinterpret_cast<__m256i*>(vOut), fixed(v0, m.b, dv));
        for (int k = 0; k < 8; ++k) out[k] = {csOut[k], ceOut[k], uOut[k], vOut[k]};
    }
#endif
};

template <BlitOp op>
void blitRows(const PixelBuffer& target, const Image& img, const Image* pad,
              const AffineTransform& m, const ClipBox& box, const ClipBox& clip,
              const Scale& scale) {
    const int32_t du = toFixed(m.a), dv = toFixed(m.b);
    const RowSetUp setUp{m,
                         img.width,
                         img.height,
                         box,
                         clip,
                         du,
                         dv,
                         std::fabs(m.a) < 1e-9 ? 0 : 1.0 / m.a,
                         std::fabs(m.b) < 1e-9 ? 0 : 1.0 / m.b};
    const uint32_t innerW = uint32_t(img.width - 1), innerH = uint32_t(img.height - 1);
    const Image& source = pad ? *pad : img;
    // The runs of a band of rows are found first, then drawn: finding them has few branches
    // that go either way, so the rows' set-up overlaps instead of each waiting for the last
    // row's drawing.
    constexpr int kBand = 32;
    RowStart starts[kBand];
    Run runs[kBand];
    const int rowFrom = std::max(box.y0, clip.y0), rowTo = std::min(box.y1, clip.y1);
    for (int band = rowFrom; band < rowTo; band += kBand) {
        const int rows = std::min(kBand, rowTo - band);
        setUp.rows(band, rows, starts);
        int found = 0;
        for (int k = 0; k < rows; ++k) {
            const int y = band + k;
            const int cs = starts[k].cs, ce = starts[k].ce;
            if (cs >= ce) continue;
            int32_t u = starts[k].u, v = starts[k].v;
            uint32_t* out = target.pixels + size_t(y) * target.width;
            const auto at = [&](int k, int64_t& uu, int64_t& vv) {
                uu = u + int64_t(du) * (k - cs), vv = v + int64_t(dv) * (k - cs);
            };
            int x = cs, end = ce;
            int64_t uu, vv;
            if (pad) {
                // Pixels that sample only the copy's border leave the target as it is, so the
                // row is drawn wherever all four taps are in the copy: usually all of it (both
                // ends are, and the copy is convex), else the run found walking in from both
                // ends.
                u += kBorder * 65536, v += kBorder * 65536;  // the same texels, further on
                const auto inCopy = [&](int k) {
                    at(k, uu, vv);
                    return uint64_t(uu >> 16) < uint64_t(pad->width - 1) &&
                           uint64_t(vv >> 16) < uint64_t(pad->height - 1);
                };
                if (!inCopy(x) || !inCopy(end - 1)) {
                    while (x < end && !inCopy(x)) ++x;
                    while (end > x && !inCopy(end - 1)) --end;
                }
            } else {
                const auto inside = [&](int64_t uu, int64_t vv) {  // all four taps in the image
                    return uint64_t(uu >> 16) < innerW && uint64_t(vv >> 16) < innerH;
                };
                const auto touches = [&](int64_t uu, int64_t vv) {  // some tap in the image
                    return uu > -65536 && vv > -65536 && (uu >> 16) < img.width &&
                           (vv >> 16) < img.height;
                };
                // The pixels that pass either test are one run (where two intervals of a line
                // meet), found walking in from both ends.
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
            if (x < end)
                runs[found++] = {out + x, int32_t(u + int64_t(du) * (x - cs)),
                                 int32_t(v + int64_t(dv) * (x - cs)), end - x};
        }
        for (const Run& r : std::span(runs, size_t(found))) {
#if defined(__AVX512BW__)
            if (scale.identity())
                drawRunInsideWide<op, true>(r.out, source, r.u, r.v, du, dv, r.count, scale);
            else
                drawRunInsideWide<op, false>(r.out, source, r.u, r.v, du, dv, r.count, scale);
#elif defined(__AVX2__)
            if (scale.identity())
                drawRunInside<op, true>(r.out, source, r.u, r.v, du, dv, r.count, scale);
            else
                drawRunInside<op, false>(r.out, source, r.u, r.v, du, dv, r.count, scale);
#else
            int32_t u = r.u, v = r.v;
            int x = 0;
            for (; x + 4 <= r.count; x += 4, u += 4 * du, v += 4 * dv)
                drawInside4<op>(r.out + x, source, u, v, du, dv, scale);
            for (; x < r.count; ++x, u += du, v += dv)
                drawInside<op>(r.out[x], source, u, v, scale);
#endif
        }
    }
}

void blitRowsFor(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                 int sourceHeight, const AffineTransform& m, const ClipBox& box,
                 const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint,
                 ImageIdentity identity) {
    const Image img{source, sourceWidth, sourceHeight};
    opacity = std::min(opacity, 256u);
    const auto channel = [&](uint8_t c) { return (c * opacity + 127) / 255; };
    const Scale scale{channel(tint.b), channel(tint.g), channel(tint.r), opacity};
    const uint32_t* copy =
        detail::borderedCopy(source, sourceWidth, sourceHeight, identity, box, clip);
    const Image bordered{copy, sourceWidth + 2 * kBorder, sourceHeight + 2 * kBorder};
    const Image* pad = copy ? &bordered : nullptr;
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
