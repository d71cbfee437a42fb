#pragma once
// The row kernels of blitPlain: portable (PlainBlit.cpp), AVX2 (PlainBlitAvx2.cpp) and AVX-512
// (PlainBlitAvx512.cpp); all give the same pixels. Included nowhere else.
#include <cstdint>

#include "engine/render/PlainBlit.h"

namespace engine::plain {

// `count` source pixels onto `count` target pixels, "over" them at `opacity` (255: none) or, for
// Replace, taking their place (times the opacity).
using Row = void (*)(uint32_t* target, const uint32_t* source, int count, ScaledOp op,
                     uint32_t opacity);

Row portableRow();
Row avx2Row();
Row avx512Row();  // the AVX2 row where the compiler has no AVX-512

}  // namespace engine::plain
