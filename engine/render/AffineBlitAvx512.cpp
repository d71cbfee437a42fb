// blitAffine's rows compiled with AVX-512 (see CMakeLists.txt); chosen at run time.
#include "engine/render/AffineBlitRows.h"

namespace engine::detail {

void blitAffineAvx512(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                      int sourceHeight, const AffineTransform& m, const ClipBox& box,
                      const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint,
                      ImageIdentity identity) {
    blitRowsFor(target, source, sourceWidth, sourceHeight, m, box, clip, op, opacity, tint,
                identity);
}

}  // namespace engine::detail
