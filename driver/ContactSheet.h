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
};

// The frames side by side (left to right, then down) on a dark ground. Frames may differ in
// size; each is scaled to the tile.
engine::Surface contactSheet(const std::vector<engine::Surface>& frames, SheetLayout layout = {});

}  // namespace driver
