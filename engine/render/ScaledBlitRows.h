#pragma once
// The two row kernels of blitScaled, portable (ScaledBlit.cpp) and AVX2 (ScaledBlitAvx2.cpp,
// chosen at run time); both give the same pixels. Included nowhere else.
//
// A scaled row holds, per pixel, four 16-bit channels (blue first) of
//   left * (128 - w) + right * w        (w: the column's 7-bit weight)
// and a drawn pixel is (top * (128 - v) + bottom * v) >> 14 of two such rows (v: the row's
// weight): pixman's sum of four taps, rounded once.
#include <cstdint>

#include "engine/render/ScaledBlit.h"

namespace engine::scaled {

// Per drawn column: its left tap and weights packed as (w << 16) | (128 - w), so a 32-bit
// multiply-add of the two taps' 16-bit channels gives the scaled value.
struct Columns {
    const int32_t* index;
    const uint32_t* weights;
};

// `count` pixels of a scaled row from image row `row`. May write up to three pixels past
// `count` (the buffers and tables are sized for it).
using ScaleRowFn = void (*)(const uint32_t* row, Columns columns, int count, uint16_t* out);
// Blends two scaled rows into `count` target pixels with `op` and opacity (255: none).
using BlendRowsFn = void (*)(const uint16_t* top, const uint16_t* bottom, uint32_t topWeight,
                             uint32_t bottomWeight, uint32_t* target, int count, ScaledOp op,
                             uint32_t opacity);

struct Kernels {
    ScaleRowFn scaleRow;
    BlendRowsFn blendRows;
};

Kernels portableKernels();
Kernels avx2Kernels();

// --- one pixel at a time, for the portable kernels and the AVX2 kernels' last pixels ---------

inline uint32_t filtered(const uint16_t* top, const uint16_t* bottom, uint32_t wt, uint32_t wb) {
    uint32_t p = 0;
    for (int c = 0; c < 4; ++c) p |= ((top[c] * wt + bottom[c] * wb) >> 14) << (8 * c);
    return p;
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

inline void blendPixel(uint32_t& d, uint32_t s, ScaledOp op, uint32_t opacity) {
    if (opacity != 255) s = mulDiv255(s, opacity);
    d = op == ScaledOp::Replace ? s : addSaturated(s, mulDiv255(d, 255 - (s >> 24)));
}

inline void blendRowsOneByOne(const uint16_t* top, const uint16_t* bottom, uint32_t wt, uint32_t wb,
                              uint32_t* target, int count, ScaledOp op, uint32_t opacity) {
    for (int i = 0; i < count; ++i)
        blendPixel(target[i], filtered(top + 4 * i, bottom + 4 * i, wt, wb), op, opacity);
}

}  // namespace engine::scaled
