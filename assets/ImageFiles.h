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
// darker shade, and the file name: at the top of solid pictures, small and in the entry's
// label corner on overlays.
Raster drawPlaceholder(const AssetEntry& entry);

// Where a label goes across and down: -1 at the start (left, top), 0 centred, +1 at the end.
struct LabelAlign {
    int h = 0, v = 0;
};

// Writes the label text into the raster in `rgb`, in the largest size up to `maxScale` that
// fits; wraps or turns it upright when it does not fit on one line, and leaves it out when the
// picture is too small for all of it.
void drawLabel(Raster& raster, const std::string& text, uint32_t rgb, LabelAlign align,
               int maxScale);

// By extension: .jpg / .jpeg as JPEG (no alpha), anything else as PNG.
bool writeImageFile(const std::filesystem::path& path, const Raster& raster, std::string* error);

}  // namespace assets
