#pragma once
// What the blit tests share: random premultiplied pictures, and a draw through the painter limited
// to a set of clip boxes, as the compositor draws under its damage.
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/AffineBlit.h"
#include "engine/render/PixmanPainter.h"

namespace blittest {

enum class Alpha { Opaque, Clear, Random, Patchy };

// Premultiplied texels; patchy ones are clear, opaque or soft in runs of texels, as a cut-out
// picture's are: runs of every length up to 24 (so whole vector steps are clear or opaque, and
// some are mixed), or all `runLength` long (a small image then never comes out wholly clear).
inline std::vector<uint32_t> randomImage(int w, int h, Alpha kind, size_t runLength = 0) {
    std::vector<uint32_t> pixels(size_t(w) * h);
    uint32_t run = 0;
    size_t left = 0;
    for (uint32_t& p : pixels) {
        if (left-- == 0) {
            run = engine::random32() % 3;
            left = runLength ? runLength - 1 : engine::random32() % 24;
        }
        const uint32_t a = kind == Alpha::Opaque               ? 255
                           : kind == Alpha::Clear              ? 0
                           : kind == Alpha::Random || run == 2 ? engine::random32() % 256
                                                               : 255 * run;
        const uint32_t r = a ? engine::random32() % (a + 1) : 0;
        const uint32_t g = a ? engine::random32() % (a + 1) : 0;
        p = a << 24 | r << 16 | g << 8 | (a - g);
    }
    return pixels;
}

// `draw` painted over `under` (w x h pixels), inside `clips` when `clipped`.
inline std::vector<uint32_t> painted(std::vector<uint32_t> under, int w, int h,
                                     const engine::TextureDraw& draw,
                                     const std::vector<engine::ClipBox>& clips, bool clipped) {
    std::vector<pixman_box32_t> boxes;
    for (const engine::ClipBox& c : clips) boxes.push_back({c.x0, c.y0, c.x1, c.y1});
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    engine::PixmanPainter painter(under.data(), w, h);
    if (clipped) painter.setClip(&region);
    painter.drawTexture(draw);
    pixman_region32_fini(&region);
    return under;
}

}  // namespace blittest
