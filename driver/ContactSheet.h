#pragma once
// One picture of many: frames scaled down into tiles of a grid, for a look at every screen.
// Each frame is scaled as it comes, so a long run keeps tiles, not frames.
#include <vector>

#include "engine/render/Compositor.h"

namespace driver {

struct SheetLayout {
    int tileWidth = 256;  // tile height follows the first frame's aspect
    int columns = 4;
    int gap = 8;
};

class ContactSheet {
  public:
    explicit ContactSheet(SheetLayout layout = {}) : layout_(layout) {}
    // Frames may differ in size; each is scaled to the tile (an empty one leaves it dark).
    void add(const engine::Surface& frame);
    bool empty() const { return tiles_.empty(); }
    // The tiles side by side (left to right, then down) on a dark ground.
    engine::Surface sheet() const;

  private:
    SheetLayout layout_;
    int tileHeight_ = 0;
    std::vector<engine::Surface> tiles_;
};

}  // namespace driver
