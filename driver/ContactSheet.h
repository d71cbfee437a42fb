#pragma once
// One picture of many: frames scaled down into tiles of a grid, for a look at every screen.
#include <string>
#include <vector>

#include "engine/render/Compositor.h"

namespace driver {

struct SheetLayout {
    int tileWidth = 256;  // tile height follows the frames' aspect
    int columns = 4;
    int gap = 8;
    int captionScale = 2;  // type scale of the captions under the tiles (5 x 8 glyphs at 1)
};

// The frames side by side (left to right, then down) on a dark ground, each captioned beneath
// with its title (as many titles as frames, or none). Frames may differ in size; each is scaled
// to the tile. A title too long for the tile is set smaller, then cut.
engine::Surface contactSheet(const std::vector<engine::Surface>& frames,
                             const std::vector<std::string>& titles = {}, SheetLayout layout = {});
// A frame scaled to the tile it gets on a sheet of that layout, to be kept instead of the frame
// until the sheet is made.
engine::Surface sheetTile(const engine::Surface& frame, SheetLayout layout = {});

}  // namespace driver
