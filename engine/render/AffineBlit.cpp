#include "engine/render/AffineBlit.h"

#include "engine/render/AffineBlitRows.h"

namespace engine {
namespace {

bool hasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace

void blitAffineBaseline(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                        int sourceHeight, const AffineTransform& m, const ClipBox& box,
                        const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint,
                        ImageIdentity identity) {
    blitRowsFor(target, source, sourceWidth, sourceHeight, m, box, clip, op, opacity, tint,
                identity);
}

bool blitAffineIsWide() { return hasAvx2(); }

void blitAffine(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                int sourceHeight, const AffineTransform& m, const ClipBox& box, const ClipBox& clip,
                BlitOp op, uint32_t opacity, Color3B tint, ImageIdentity identity) {
    if (hasAvx2())
        detail::blitAffineAvx2(target, source, sourceWidth, sourceHeight, m, box, clip, op, opacity,
                               tint, identity);
    else
        blitRowsFor(target, source, sourceWidth, sourceHeight, m, box, clip, op, opacity, tint,
                    identity);
}

}  // namespace engine
