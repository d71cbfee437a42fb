// The contact sheet: tiles in a grid, each captioned beneath with its title.
#include <gtest/gtest.h>

#include "driver/ContactSheet.h"

namespace {

engine::Surface plain(uint32_t argb) {
    engine::Surface s;
    s.width = 64, s.height = 48;
    s.pixels.assign(size_t(s.width) * s.height, argb);
    return s;
}

// Pixels in a box of the sheet that are neither the ground nor the given tile colour.
int inkIn(const engine::Surface& sheet, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t p = sheet.pixels[size_t(y) * sheet.width + x];
            n += p != 0xff202020u && p != 0xffff0000u;
        }
    return n;
}

TEST(ContactSheet, EachTileIsCaptionedBeneath) {
    const driver::SheetLayout layout{.tileWidth = 128, .columns = 2, .gap = 8};
    const std::vector<engine::Surface> frames(3, plain(0xffff0000u));
    const auto bare = driver::contactSheet(frames, {}, layout);
    const auto titled =
        driver::contactSheet(frames, {"00 A: start", "01 A: open", "02 B: start"}, layout);
    const int tileH = 96, band = titled.height / 2 - bare.height / 2;  // two rows of tiles
    EXPECT_GT(band, 0) << "room for a caption under each row";
    for (int i = 0; i < 3; ++i) {
        const int x = 8 + (i % 2) * (128 + 8), y = 8 + (i / 2) * (tileH + band + 8);
        EXPECT_EQ(inkIn(titled, x, y, 128, tileH), 0) << "tile " << i << " left as it was";
        EXPECT_GT(inkIn(titled, x, y + tileH, 128, band), 20) << "caption of tile " << i;
    }
    EXPECT_EQ(inkIn(bare, 0, 0, bare.width, bare.height), 0);
}

}  // namespace
