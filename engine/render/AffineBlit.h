#pragma once
// Bilinear drawing of a premultiplied a8r8g8b8 image under a turned (rotated or skewed)
// transform, for the operators turned images are drawn with: over, out-reverse (eraser) and
// add; also particles (any transform) with their tint applied while drawing. Samples outside the
// image are transparent, pixel centres are sampled, as pixman does. pixman's general path does the
// same work about four times slower for small turned images (drawing-board stamps, spinning
// sprites), which is why this exists.
#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

enum class BlitOp { Over, OutReverse, Add };

struct PixelBuffer {
    uint32_t* pixels;
    int width, height;
};

// Pixels [x0, x1) x [y0, y1).
struct ClipBox {
    int x0, y0, x1, y1;
};

// Which image a source holds, so work derived from its texels (the bordered copy of a small
// image) can be kept between draws: `serial` names the image for the whole run, `version`
// changes whenever its texels do, `variant` tells apart images made from it (tinted copies).
// A zero serial: unknown, nothing is kept.
struct ImageIdentity {
    uint64_t serial = 0, version = 0;
    uint32_t variant = 0;
    bool operator==(const ImageIdentity&) const = default;
};

// Draws the pixels of `box` (already clipped to `target`) that lie in `clip`; a pixel gets the
// same value whatever the clip. `surfaceToTexel` maps surface coordinates to texel coordinates
// (both with the origin at the top-left corner); `opacity` 0..256 scales the source and `tint`
// its colour channels (white: none); `identity` says which image `source` is.
void blitAffine(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                int sourceHeight, const AffineTransform& surfaceToTexel, const ClipBox& box,
                const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint = Color3B::white(),
                ImageIdentity identity = {});

// Drops every thread's kept bordered copies (a scene has ended: the pictures they were made
// from are gone or no longer shown). Only between frames, while no thread draws.
void releaseKeptCopies();
// Texels all threads keep in bordered copies; also only between frames.
size_t keptCopyTexels();

// The code blitAffine runs is the widest the processor has; every one gives the same pixels.
// Each can be asked for, so tests can hold them against the baseline (SSE2) code; one the
// processor lacks gives way to the baseline.
enum class AffineCode { Baseline, Avx2, Avx512 };
bool affineCodeRuns(AffineCode code);
void blitAffineWith(AffineCode code, const PixelBuffer& target, const uint32_t* source,
                    int sourceWidth, int sourceHeight, const AffineTransform& surfaceToTexel,
                    const ClipBox& box, const ClipBox& clip, BlitOp op, uint32_t opacity,
                    Color3B tint = Color3B::white(), ImageIdentity identity = {});

}  // namespace engine
