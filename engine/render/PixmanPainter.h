#pragma once
// A Painter that draws into a premultiplied a8r8g8b8 pixel buffer with pixman: bilinear
// filtering for scaled or rotated draws, a plain copy path for unscaled unturned draws (at
// fractional positions too: they are snapped to whole pixels), pictures known to be opaque
// copied over what is under them, opacity as a solid mask, tints from the tint cache (or
// applied while drawing when they change often). Drawing can be limited to a region; the
// pixels inside it are then exactly those a drawing of the whole surface gives.
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "engine/render/AffineBlit.h"
#include "engine/render/Painter.h"

namespace engine {

class PixmanPainter : public Painter {
  public:
    // `pixels` (width x height, top row first) must outlive the painter.
    PixmanPainter(uint32_t* pixels, int width, int height);
    ~PixmanPainter() override;
    PixmanPainter(const PixmanPainter&) = delete;
    PixmanPainter& operator=(const PixmanPainter&) = delete;

    void drawTexture(const TextureDraw& draw) override;

    // A texture that is this painter's own target: drawing it would read what is being
    // written, so it is skipped.
    void setTargetTexture(const Texture* texture) { target_texture_ = texture; }

    // Limits drawing and fills to `region` (surface pixels, copied); null lifts the limit.
    void setClip(const pixman_region32_t* region);

    // Fills the target (within the clip) with a premultiplied colour.
    void fill(uint32_t premultiplied);
    // Black over everything with alpha 0..1 (fades).
    void darken(float alpha);

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t* pixels() const { return pixels_; }

  private:
    pixman_image_t* target_;
    uint32_t* pixels_;
    int width_, height_;
    const Texture* target_texture_ = nullptr;
    std::vector<ClipBox> clip_;  // the boxes drawn in: the whole target when nothing clips
    ClipBox clipExtents_;
};

}  // namespace engine
