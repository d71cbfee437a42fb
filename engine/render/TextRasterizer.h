#pragma once
// Lays out and draws text with FreeType into premultiplied a8r8g8b8 pixels: lines split at
// '\n' (and wrapped at spaces to the box width when a box is given), aligned left, centred or
// right, the first line at the top, an optional outline (FreeType stroker) under the glyphs.
// The work is bounded by the largest image, not by the length of the text.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"

namespace engine {

struct TextStyle {
    float size = 12;  // points
    float scale = 1;  // pixels per point
    Size box;         // points; 0 width (or height) = fit the text that way
    TextAlign align = TextAlign::Center;
    Color4B color{255, 255, 255, 255};
    Color4B outlineColor{0, 0, 0, 255};
    int outlineWidth = 0;  // points
};

// The largest text image, either way: text and boxes beyond it are clipped.
constexpr int kMostTextPixels = 4096;

struct TextImage {
    int width = 0, height = 0;  // pixels, at most kMostTextPixels each
    std::vector<uint32_t> pixels;
    Size contentSize;      // points
    bool clipped = false;  // the text or its box did not fit kMostTextPixels
};

// `face` may be null: the image is then empty but still has the box size, if any.
TextImage rasterizeText(FT_Face face, const std::string& utf8, const TextStyle& style);

}  // namespace engine
