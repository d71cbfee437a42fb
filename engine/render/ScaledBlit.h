#pragma once
// Bilinear drawing of a premultiplied a8r8g8b8 image scaled along the axes (not turned), its
// edges padded (the border texels carry on outwards), copied over what is under it or drawn
// "over" it, at an opacity. The pixels are exactly pixman's for its bilinear filter with
// PIXMAN_REPEAT_PAD: pixel centres sampled, texel steps in 16.16 fixed point, 7-bit weights, one
// rounding at the end. pixman filters every pixel from its four taps; here each image row a draw
// needs is scaled across once and pairs of those rows are blended, which makes the full-window
// pictures of a zoomed screen several times cheaper.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/render/AffineBlit.h"  // PixelBuffer, ClipBox

namespace engine {

enum class ScaledOp { Replace, Over };

// Where the first pixel of a box samples and how far each pixel further on moves, in texels
// (16.16 fixed point, minus half a texel: the left or upper tap).
struct ScaledSampling {
    int32_t x, y, stepX, stepY;
};

// The sampling pixman takes from `cornerToTexel` (surface pixels, origin at the box's top-left
// corner, to texels) for a box of `width` x `height` pixels; nothing when the transform is not a
// plain scale and move once in fixed point, or when the box's texel positions would not fit it.
std::optional<ScaledSampling> scaledSampling(const AffineTransform& cornerToTexel, int width,
                                             int height);

// Draws the pixels of `box` (inside `target`) that lie in one of `clips` (boxes that do not
// overlap); a pixel gets the same value whatever the clips. The filtered source is first
// multiplied by `opacity` / 255 (255: as it is).
void blitScaled(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                int sourceHeight, const ScaledSampling& sampling, const ClipBox& box,
                const ClipBox* clips, size_t clipCount, ScaledOp op, uint32_t opacity = 255);

// The code blitScaled runs: the widest the processor has. Each gives the same pixels; tests hold
// them against each other. The portable code is much slower than pixman's own, so where it is all
// a processor runs the painter leaves scaled drawing to pixman.
enum class ScaledCode { Portable, Avx2, Avx512 };
bool scaledCodeRuns(ScaledCode code);  // on this processor
ScaledCode widestScaledCode();
void blitScaledWith(ScaledCode code, const PixelBuffer& target, const uint32_t* source,
                    int sourceWidth, int sourceHeight, const ScaledSampling& sampling,
                    const ClipBox& box, const ClipBox* clips, size_t clipCount, ScaledOp op,
                    uint32_t opacity = 255);

}  // namespace engine
