/*
 * Picks, at run time, which build of the shared row code draws a turned image. blitAffine settles
 * on a build at its first call and hands every draw to blitAffineWith, which checks the request
 * again and forwards the arguments unchanged.
 */
#include "engine/render/AffineBlit.h"

#include "engine/render/AffineBlitRows.h"

namespace engine {

bool affineCodeRuns(AffineCode code) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    // AVX2 is required too, because the sixteen-pixel code leaves a run's last eight or fewer
    // pixels to the eight-pixel code; its 16-bit lane arithmetic on 512-bit registers needs BW.
    static const bool avx512 =
        avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return code == AffineCode::Baseline || (code == AffineCode::Avx2 ? avx2 : avx512);
#else
    return code == AffineCode::Baseline;
#endif
}

void blitAffineWith(AffineCode code, const PixelBuffer& target, const uint32_t* source,
                    int sourceWidth, int sourceHeight, const AffineTransform& m, const ClipBox& box,
                    const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint,
                    ImageIdentity identity) {
    // Must come before the choice below: an instruction the processor lacks would end the process.
    if (!affineCodeRuns(code)) code = AffineCode::Baseline;
    // blitRowsFor here is the copy compiled with this file's own flags.
    const auto draw = code == AffineCode::Avx512 ? detail::blitAffineAvx512
                      : code == AffineCode::Avx2 ? detail::blitAffineAvx2
                                                 : blitRowsFor;
    draw(target, source, sourceWidth, sourceHeight, m, box, clip, op, opacity, tint, identity);
}

void blitAffine(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                int sourceHeight, const AffineTransform& m, const ClipBox& box, const ClipBox& clip,
                BlitOp op, uint32_t opacity, Color3B tint, ImageIdentity identity) {
    // Widest first: with AVX2 but no AVX-512BW, this gives Avx2.
    static const AffineCode widest = affineCodeRuns(AffineCode::Avx512) ? AffineCode::Avx512
                                     : affineCodeRuns(AffineCode::Avx2) ? AffineCode::Avx2
                                                                        : AffineCode::Baseline;
    blitAffineWith(widest, target, source, sourceWidth, sourceHeight, m, box, clip, op, opacity,
                   tint, identity);
}

}  // namespace engine
