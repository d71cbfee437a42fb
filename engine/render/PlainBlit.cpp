/*
 * Draws an unscaled image by cutting its rectangle down to the pixels shared by the box, the
 * target, the image and each clip, then handing what is left to a row function one row at a time.
 * The row function is picked once per call, and all bounds are settled before it runs, so it gets
 * a positive count and checks nothing itself.
 */
#include "engine/render/PlainBlit.h"

#include <algorithm>
#include <cstring>

#include "engine/render/BlitArithmetic.h"
#include "engine/render/PlainBlitRows.h"

namespace engine {
namespace {

void rowPortable(uint32_t* target, const uint32_t* source, int count, ScaledOp op,
                 uint32_t opacity) {
    if (op == ScaledOp::Replace && opacity == 255) {
        std::memcpy(target, source, size_t(count) * 4);
        return;
    }
    for (int i = 0; i < count; ++i) {
        uint32_t s = source[i];
        if (op == ScaledOp::Over && s == 0) continue;  // clear: the target as it is
        if (opacity != 255) s = blit::mulDiv255(s, opacity);
        // Scaling comes before this test, so a source alpha of 255 at opacity 128 becomes 128 and
        // is blended, not copied.
        target[i] = op == ScaledOp::Replace || s >> 24 == 255 ? s : blit::over(s, target[i]);
    }
}

}  // namespace

namespace plain {
Row portableRow() { return rowPortable; }
}  // namespace plain

void blitPlainWith(ScaledCode code, const PixelBuffer& target, const uint32_t* source,
                   int sourceWidth, int sourceHeight, int imageX, int imageY, const ClipBox& box,
                   const ClipBox* clips, size_t clipCount, ScaledOp op, uint32_t opacity) {
    if (!source || !target.pixels || sourceWidth <= 0 || sourceHeight <= 0) return;
    opacity = std::min(opacity, 255u);
    // Replace goes on at opacity 0, since it must still overwrite the target with clear pixels.
    if (opacity == 0 && op == ScaledOp::Over) return;
    if (!scaledCodeRuns(code)) code = widestScaledCode();
    const plain::Row row = code == ScaledCode::Avx512 ? plain::avx512Row()
                           : code == ScaledCode::Avx2 ? plain::avx2Row()
                                                      : plain::portableRow();
    // the box, on the target and on the image (64-bit: an image placed far out)
    const int64_t bx0 = std::max<int64_t>({box.x0, 0, imageX});
    const int64_t by0 = std::max<int64_t>({box.y0, 0, imageY});
    // With imageX -10, a 64-wide image and a 50-wide target, columns run at most from 0 to 50, and
    // column 0 reads texel 10.
    const int64_t bx1 = std::min<int64_t>({box.x1, target.width, int64_t(imageX) + sourceWidth});
    const int64_t by1 = std::min<int64_t>({box.y1, target.height, int64_t(imageY) + sourceHeight});
    // No clips means nothing is drawn. Overlapping clips would blend their shared pixels twice.
    for (size_t k = 0; k < clipCount; ++k) {
        const int x0 = int(std::max<int64_t>(bx0, clips[k].x0));
        const int x1 = int(std::min<int64_t>(bx1, clips[k].x1));
        const int y0 = int(std::max<int64_t>(by0, clips[k].y0));
        const int y1 = int(std::min<int64_t>(by1, clips[k].y1));
        if (x0 >= x1 || y0 >= y1) continue;
        for (int y = y0; y < y1; ++y)
            row(target.pixels + size_t(y) * size_t(target.width) + x0,
                source + size_t(y - imageY) * size_t(sourceWidth) + (x0 - imageX), x1 - x0, op,
                opacity);
    }
}

void blitPlain(const PixelBuffer& target, const uint32_t* source, int sourceWidth, int sourceHeight,
               int imageX, int imageY, const ClipBox& box, const ClipBox* clips, size_t clipCount,
               ScaledOp op, uint32_t opacity) {
    blitPlainWith(widestScaledCode(), target, source, sourceWidth, sourceHeight, imageX, imageY,
                  box, clips, clipCount, op, opacity);
}

}  // namespace engine
