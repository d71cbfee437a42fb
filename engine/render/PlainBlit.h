#pragma once
// Drawing of a premultiplied a8r8g8b8 image at its own size, unturned, on whole pixels: copied
// over what is under it ("replace") or drawn "over" it, at an opacity. The pixels are exactly
// pixman's for those composites (its solid mask for the opacity). Runs of wholly clear source
// pixels leave the target untouched and, at full opacity, wholly opaque runs are copied, which
// makes a screen's cut-out pictures (a bus, its wheels, the children) cheap to draw.
#include <cstddef>
#include <cstdint>

#include "engine/render/ScaledBlit.h"  // ScaledOp, ScaledCode, PixelBuffer, ClipBox

namespace engine {

// Draws the pixels of `box` (inside `target`) that lie in one of `clips` (boxes that do not
// overlap) and on the image, whose top-left texel lands on (imageX, imageY); a pixel gets the
// same value whatever the clips. The source is first multiplied by `opacity` / 255 (255: as it
// is).
void blitPlain(const PixelBuffer& target, const uint32_t* source, int sourceWidth, int sourceHeight,
               int imageX, int imageY, const ClipBox& box, const ClipBox* clips, size_t clipCount,
               ScaledOp op, uint32_t opacity = 255);

// With the code asked for (the widest the processor runs if it lacks that one). The codes are
// blitScaled's and are chosen the same way; each gives the same pixels. The painter leaves plain
// draws to pixman where the portable code is all a processor runs.
void blitPlainWith(ScaledCode code, const PixelBuffer& target, const uint32_t* source,
                   int sourceWidth, int sourceHeight, int imageX, int imageY, const ClipBox& box,
                   const ClipBox* clips, size_t clipCount, ScaledOp op, uint32_t opacity = 255);

}  // namespace engine
