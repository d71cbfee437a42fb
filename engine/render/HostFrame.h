#pragma once
// The current frame for a buffer the host owns: 4 bytes a pixel in the memory order R, G, B, A
// (alpha premultiplied, the layout of an Android ARGB_8888 bitmap), rows `strideBytes` apart,
// top row first. The frame is drawn by a damage-tracked compositor of its own, and only what
// that redrew is copied over, so a still screen costs next to nothing; the host learns the
// smallest box that changed, so it posts only that part.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Compositor.h"

namespace engine {

class HostFrame {
  public:
    // Draws the director's current frame into `pixels`, which holds `height` rows of
    // `strideBytes` (at least 4 x `width`). Returns the smallest box outside which `pixels`
    // still holds what the previous draw left in it: the whole buffer on the first draw, after
    // a size change, or into another buffer; an empty box when nothing changed. Nothing when
    // `width` x `height` is not the director's surface size (then nothing is written).
    std::optional<PixelBox> draw(uint8_t* pixels, int width, int height, int strideBytes);
    // The next draw writes the whole buffer; the frame's memory is given back.
    void reset();

  private:
    std::unique_ptr<Compositor> compositor_;  // made at the first draw
    Surface frame_;
    const uint8_t* buffer_ = nullptr;  // the buffer the last draw wrote, as it was given
    int width_ = 0, height_ = 0, stride_ = 0;
};

// Copies `boxes` of `from` into `to` (rows `strideBytes` apart, R, G, B, A bytes) and returns
// the bounds of the pixels whose bytes changed (empty when none did).
PixelBox copyChangedPixels(const Surface& from, const std::vector<PixelBox>& boxes, uint8_t* to,
                           int strideBytes);
// Copies all of `from` into `to`.
void copyAllPixels(const Surface& from, uint8_t* to, int strideBytes);

}  // namespace engine
