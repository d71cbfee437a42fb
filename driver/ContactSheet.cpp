/*
 * Lays frames out as a grid of equal tiles and has pixman scale each into its place. The grid's
 * measures are worked out first, since they size the one pixel buffer that every frame is then
 * composited into and every caption drawn on. A single tile takes the same path with a grid of
 * one, so it gets the scaling a sheet would give it.
 */
#include "driver/ContactSheet.h"

#include <pixman.h>

#include <algorithm>

#include "assets/Glyphs.h"
#include "driver/TileCaption.h"

namespace driver {

engine::Surface contactSheet(const std::vector<engine::Surface>& frames,
                             const std::vector<std::string>& titles, SheetLayout layout) {
    engine::Surface sheet;
    if (frames.empty()) return sheet;
    const auto& first = frames.front();
    int tileW = layout.tileWidth;
    // The first frame sets the height for all: 1024x768 at a width of 256 gives 256 * 768 / 1024 =
    // 192. Frames of another aspect are stretched to it.
    int tileH = std::max(1, tileW * first.height / std::max(1, first.width));
    int columns = std::min<int>(layout.columns, int(frames.size()));
    // Rounds up: 10 frames in 4 columns make (10 + 3) / 4 = 3 rows.
    int rows = (int(frames.size()) + columns - 1) / columns;
    const bool captioned = !titles.empty();
    const int captionH = captioned ? assets::kLineAdvance * layout.captionScale + 4 : 0;
    sheet.width = layout.gap + columns * (tileW + layout.gap);
    sheet.height = layout.gap + rows * (tileH + captionH + layout.gap);
    sheet.pixels.assign(size_t(sheet.width) * sheet.height, 0xff202020u);

    // Wraps the sheet's own pixels without copying, so the vector must not be resized while dst
    // lives.
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, sheet.width, sheet.height,
                                                   sheet.pixels.data(), sheet.width * 4);
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        // An empty frame leaves its cell blank and uncaptioned; later frames keep their places.
        if (f.width <= 0 || f.height <= 0) continue;
        // pixman only reads the frame; the cast is what its interface asks for
        pixman_image_t* src =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, f.width, f.height,
                                     const_cast<uint32_t*>(f.pixels.data()), f.width * 4);
        // The transform maps tile to frame, so the scale is frame over tile: 1024 / 256 = 4.
        double sx = double(f.width) / tileW, sy = double(f.height) / tileH;
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
        pixman_image_set_transform(src, &t);
        // a box filter over each tile pixel's area: no aliasing from the large scale-down
        int n = 0;
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &n, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_BOX,
            PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
        pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
        // pixman has copied the parameters by now.
        free(params);
        int x = layout.gap + int(i % columns) * (tileW + layout.gap);
        int y = layout.gap + int(i / columns) * (tileH + captionH + layout.gap);
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, x, y, tileW, tileH);
        pixman_image_unref(src);
        if (captioned && i < titles.size())
            drawTileCaption(sheet, titles[i], {x, y + tileH, tileW, captionH}, layout.captionScale);
    }
    pixman_image_unref(dst);
    return sheet;
}

engine::Surface sheetTile(const engine::Surface& frame, SheetLayout layout) {
    layout.columns = 1;
    layout.gap = 0;
    return contactSheet({frame}, {}, layout);
}

}  // namespace driver
