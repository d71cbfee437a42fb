#pragma once
// The row kernels of blitScaled: portable (ScaledBlit.cpp), AVX2 (ScaledBlitAvx2.cpp) and AVX-512
// (ScaledBlitAvx512.cpp), the widest the processor has chosen at run time; all give the same
// pixels. Included nowhere else.
//
// A scaled row holds, per pixel, four 16-bit channels (blue first) of
//   left * wl + right * wr        (the column's taps and weights, wl + wr = 128)
// and a drawn pixel is (top * (128 - v) + bottom * v) >> 14 of two such rows (v: the row's
// weight): pixman's sum of four taps, rounded once.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/render/BlitArithmetic.h"
#include "engine/render/ScaledBlit.h"

namespace engine::scaled {

// A drawn column's two taps, and their weights (summing to 128). Where one texel is taken whole
// (a weight of 0, or a padded edge) both taps are that texel and both weights 64, so no weight
// is ever 128: the AVX2 code multiplies by weights in signed bytes.
struct Tap {
    int32_t left, right;
    uint8_t wl, wr;
};

// Target rows blended from one pair of scaled rows in one call (all of them, for a picture grown
// up to this much).
constexpr int kMostRows = 8;
constexpr int kSpareTaps = 8;

// Sizes a table. Defined with the portable code: the linker keeps one copy of a vector's
// growing code for the whole program, which must not be one compiled for a wider instruction
// set than the processor has.
void sizeTable(std::vector<uint8_t>& table, size_t bytes);

struct Kernels {
    // Builds the table scaleRow reads for the box's columns, from their taps (followed by
    // kSpareTaps copies of the last).
    void (*prepare)(const Tap* taps, int count, int sourceWidth, std::vector<uint8_t>& table);
    // Columns [first, first + count) of a scaled row, from image row `row`, into out[0..count).
    // Up to seven pixels before `out` and eight past `count` may be written too (the buffers have
    // room), and blendRows reads up to fifteen past `count`.
    void (*scaleRow)(const uint32_t* row, const uint8_t* table, int first, int count,
                     uint16_t* out);
    // Blends two scaled rows into `rows` (at most kMostRows) target rows of `count` pixels each,
    // row k with weight bottomWeights[k] (0..127) on `bottom`, by `op` at `opacity` (255: none).
    void (*blendRows)(const uint16_t* top, const uint16_t* bottom, const uint32_t* bottomWeights,
                      uint32_t* const* targets, int rows, int count, ScaledOp op, uint32_t opacity);
};

Kernels portableKernels();
Kernels avx2Kernels();
Kernels avx512Kernels();  // the AVX2 kernels where the compiler has no AVX-512

// How the vector codes weigh two scaled rows: (top * (128 - w) + bottom * w) >> 14 computed as
// (top + floor(d * w / 128)) >> 7 with d = bottom - top, from the bottom row for w > 64, a
// halving for w = 64. run(weighing) gets the one for bottom weight `w` as a compile-time constant.
enum class Weighing { FromTop, FromBottom, Half };

template <class Run>
inline void withWeighing(uint32_t w, Run&& run) {
    if (w == 64)
        run(std::integral_constant<Weighing, Weighing::Half>{});
    else if (w > 64)
        run(std::integral_constant<Weighing, Weighing::FromBottom>{});
    else
        run(std::integral_constant<Weighing, Weighing::FromTop>{});
}

// --- one pixel at a time, for the portable kernels and the AVX2 kernels' last pixels ---------

inline uint32_t filtered(const uint16_t* top, const uint16_t* bottom, uint32_t wb) {
    uint32_t p = 0;
    for (int c = 0; c < 4; ++c) p |= ((top[c] * (128 - wb) + bottom[c] * wb) >> 14) << (8 * c);
    return p;
}

inline void blendPixel(uint32_t& d, uint32_t s, ScaledOp op, uint32_t opacity) {
    if (opacity != 255) s = blit::mulDiv255(s, opacity);
    d = op == ScaledOp::Replace ? s : blit::over(s, d);
}

inline void blendRowOneByOne(const uint16_t* top, const uint16_t* bottom, uint32_t wb,
                             uint32_t* target, int count, ScaledOp op, uint32_t opacity) {
    for (int i = 0; i < count; ++i)
        blendPixel(target[i], filtered(top + 4 * i, bottom + 4 * i, wb), op, opacity);
}

inline void blendRowsOneByOne(const uint16_t* top, const uint16_t* bottom,
                              const uint32_t* bottomWeights, uint32_t* const* targets, int rows,
                              int count, ScaledOp op, uint32_t opacity) {
    for (int k = 0; k < rows; ++k)
        blendRowOneByOne(top, bottom, bottomWeights[k], targets[k], count, op, opacity);
}

}  // namespace engine::scaled
