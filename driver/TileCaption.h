#pragma once
// A title written into a box of a picture (the contact sheet's captions under its tiles), in
// the placeholders' own type.
#include <string>

#include "engine/render/Compositor.h"

namespace driver {

struct PixelBox {
    int x, y, width, height;
};

// Centred in `box`, at type scale `scale` (5 x 8 glyphs at 1) or smaller; a title too long even
// then is cut, ending in "~".
void drawTileCaption(engine::Surface& picture, const std::string& title, PixelBox box, int scale);

}  // namespace driver
