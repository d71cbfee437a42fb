#pragma once
// Placeholder pictures: drawn in memory, written as PNG or JPEG.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/AssetPack.h"

namespace assets {

// Straight-alpha RGBA, top row first.
struct Raster {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The entry's colour (opaque, translucent or none inside, by its fill), a 2-pixel border in a
// darker shade, and a caption naming the file: at the top of solid pictures, in a row of its own
// at the bottom of overlays (so pictures stacked on one spot keep their captions apart). A
// picture that stands for a letter, number or word shows it large in its middle.
Raster drawPlaceholder(const AssetEntry& entry);

// A caption laid out for a box: the text's lines at one type scale (1 = 5 x 8 pixel glyphs),
// read across or turned upright. Scale 0: nothing fits.
struct CaptionLayout {
    int scale = 0;
    bool upright = false;  // turned a quarter right, reading downwards as on a book's spine
    std::vector<std::string> lines;
};

// No wrapped caption has a line shorter than this, unless the whole caption is.
constexpr int kMinCaptionLine = 3;

// The forms of a file's caption, longest first: the file name, without its extension, without
// its first word ("BagView_pen1-button.png", "BagView_pen1-button", "pen1-button").
std::vector<std::string> captionForms(const std::string& file);

// The first of `forms` that fits a box of `width` x `height` pixels (margins included), in the
// largest type up to `maxScale`: on one line across or upright, or wrapped into even lines when
// that allows twice the size. A wrapped line holds at least 2 * kMinCaptionLine characters'
// room, so no line is a stub of one or two characters. `oneLine` forbids wrapping.
CaptionLayout fitCaption(const std::vector<std::string>& forms, int width, int height, int maxScale,
                         bool oneLine = false);

// Draws a caption in `rgb` with its block's top left corner at (left, top); lines centred.
void drawCaption(Raster& raster, const CaptionLayout& layout, uint32_t rgb, int left, int top);
// The pixels a caption's block covers, across and down as drawn.
int captionWidth(const CaptionLayout& layout);
int captionHeight(const CaptionLayout& layout);

// By extension: .jpg / .jpeg as JPEG (no alpha), anything else as PNG.
bool writeImageFile(const std::filesystem::path& path, const Raster& raster, std::string* error);

}  // namespace assets
