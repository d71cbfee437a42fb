#include "driver/ContactSheet.h"

#include <pixman.h>

#include <algorithm>
#include <cstdlib>

namespace driver {
namespace {

constexpr uint32_t kGround = 0xff202020u;

}  // namespace

void ContactSheet::add(const engine::Surface& f) {
    const int tileW = layout_.tileWidth;
    if (tiles_.empty())
        tileHeight_ = std::max(1, tileW * std::max(f.height, 1) / std::max(1, f.width));
    const int tileH = tileHeight_;
    engine::Surface& tile = tiles_.emplace_back();
    tile.width = tileW;
    tile.height = tileH;
    tile.pixels.assign(size_t(tileW) * size_t(tileH), kGround);
    if (f.width <= 0 || f.height <= 0 || f.pixels.size() != size_t(f.width) * size_t(f.height))
        return;
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, tileW, tileH, tile.pixels.data(), tileW * 4);
    // pixman only reads the frame; the cast is what its interface asks for
    pixman_image_t* src = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, f.width, f.height, const_cast<uint32_t*>(f.pixels.data()), f.width * 4);
    const double sx = double(f.width) / tileW, sy = double(f.height) / tileH;
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(src, &t);
    // a box filter over each tile pixel's area: no aliasing from the large scale-down
    int n = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &n, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_BOX,
        PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
    pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
    std::free(params);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, tileW, tileH);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

engine::Surface ContactSheet::sheet() const {
    engine::Surface sheet;
    if (tiles_.empty()) return sheet;
    const int tileW = layout_.tileWidth, tileH = tileHeight_, gap = layout_.gap;
    const int columns = std::min<int>(layout_.columns, int(tiles_.size()));
    const int rows = (int(tiles_.size()) + columns - 1) / columns;
    sheet.width = gap + columns * (tileW + gap);
    sheet.height = gap + rows * (tileH + gap);
    sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height), kGround);
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const int x = gap + int(i % size_t(columns)) * (tileW + gap);
        const int y = gap + int(i / size_t(columns)) * (tileH + gap);
        for (int row = 0; row < tileH; ++row)
            std::copy_n(tiles_[i].pixels.data() + size_t(row) * size_t(tileW), tileW,
                        sheet.pixels.data() + size_t(y + row) * size_t(sheet.width) + size_t(x));
    }
    return sheet;
}

}  // namespace driver
