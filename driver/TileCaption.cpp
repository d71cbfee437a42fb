/*
 * Draws a title into a box of a picture: the full title and ever shorter cuts are offered to the
 * fitting code, and the chosen layout is drawn into a box-sized band whose inked pixels are then
 * copied across.
 */
#include "driver/TileCaption.h"

#include "assets/ImageFiles.h"

namespace driver {
namespace {
constexpr uint32_t kCaptionInk = 0xE8E8E8;
}  // namespace

void drawTileCaption(engine::Surface& picture, const std::string& title, PixelBox box, int scale) {
    std::vector<std::string> forms{title};
    // "Library" adds "Librar~", "Libra~" and "Libr~"; titles of four bytes or fewer get no cut
    // form.
    for (size_t n = title.size(); n > 4; --n) forms.push_back(title.substr(0, n - 1) + "~");
    const assets::CaptionLayout layout =
        assets::fitCaption(forms, box.width, box.height, scale, true);
    if (layout.scale == 0) return;
    assets::Raster band{box.width, box.height,
                        std::vector<uint8_t>(size_t(box.width) * box.height * 4)};
    assets::drawCaption(band, layout, kCaptionInk, (box.width - assets::captionWidth(layout)) / 2,
                        (box.height - assets::captionHeight(layout)) / 2);
    for (int row = 0; row < box.height; ++row)
        for (int col = 0; col < box.width; ++col) {
            const uint8_t* p = &band.rgba[(size_t(row) * box.width + col) * 4];
            const int x = box.x + col, y = box.y + row;
            // Unpainted pixels keep the picture beneath, and a box reaching past the edge is
            // clipped.
            if (p[3] == 0 || x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
            picture.pixels[size_t(y) * picture.width + x] =
                0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
}

}  // namespace driver
