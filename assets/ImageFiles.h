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
// darker shade, and the file name written across it in the largest size that fits.
Raster drawPlaceholder(const AssetEntry& entry);

// Writes the label text into the raster, centred, in `rgb`; wraps or turns it upright when it
// does not fit on one line, and leaves it out when the picture is too small for all of it.
void drawLabel(Raster& raster, const std::string& text, uint32_t rgb);

// By extension: .jpg / .jpeg as JPEG (no alpha), anything else as PNG.
bool writeImageFile(const std::filesystem::path& path, const Raster& raster, std::string* error);

}  // namespace assets
