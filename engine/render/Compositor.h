#pragma once
// Draws the director's scenes (and transitions) into a premultiplied ARGB32 surface of the
// drawing-surface size, with the exact-fit design transform. Frame after frame into the same
// surface it redraws only what changed: the old and new boxes of every node that moved, turned,
// scaled, changed picture, opacity, tint, visibility, order or children, or whose content
// changed (particles, labels, canvases), clipped to their union; a frame in which nothing
// changed draws nothing. When much changes over layers that stay as they are, those layers are
// kept drawn in a copy of the surface and restored from it. What later opaque pictures cover is
// not drawn under them (Occlusion.h). The pixels are always those of a full redraw.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/PixelStorage.h"

namespace engine {

class Node;

struct Surface {
    int width = 0, height = 0;
    Pixels pixels;  // premultiplied a8r8g8b8, top row first
};

class Compositor {
  public:
    Compositor();
    ~Compositor();
    // Draws the running scene, or the transition in progress, into `surface` (resized to the
    // director's surface size). The surface must hold what this compositor last drew into it
    // (anything else drawing into it between frames would not be redrawn).
    void renderFrame(Surface& surface);
    // On by default; off, every frame is drawn whole (for checks and benchmarks).
    void setDamageTracking(bool on);
    // On by default: what later opaque pictures hide is not drawn (the same pixels). Off, every
    // node is drawn whole (for checks and benchmarks).
    void setOcclusion(bool on);
    // Where a second core is there, a frame that draws at least this many pixels is drawn
    // by two threads (the same pixels). For checks and benchmarks: 0 splits every frame, and
    // a huge number none.
    static void setTwoThreadsFrom(int64_t pixels);
    static constexpr int64_t kTwoThreadsFrom = 400'000;  // the default
    // Pixels the last renderFrame drew (0 when nothing had changed).
    long lastDrawnPixels() const;
    // Bytes it keeps beside the surface (the copy of layers that stay as they are).
    size_t heldBytes() const;
    // Where the last renderFrame may have changed the surface, in boxes that do not overlap:
    // the damage (even when that was drawn as a whole frame), the whole surface when it held
    // no earlier frame of the scene or a transition runs, none when nothing had changed.
    // Outside them the surface holds what it held before.
    const std::vector<PixelBox>& lastDrawnBoxes() const;

    // A check for tests: every frame drawn by any compositor is drawn whole a second time,
    // and frames whose pixels differ are counted.
    struct DamageCheck {
        long frames = 0, mismatches = 0;
        std::string first;  // where the first mismatch was
    };
    static void checkAgainstFullRedraw(bool on);  // on also clears the counts
    static DamageCheck damageCheck();
    // Draws one node tree over what `surface` holds, with `toSurface` mapping the node's own
    // coordinates (its position is not applied) to surface pixels. A surface whose pixels do
    // not match its width and height is first cleared to transparent.
    void renderNode(Node* node, Surface& surface, const AffineTransform& toSurface);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The current frame as a PNG file.
bool writeScreenshot(const Surface& surface, const std::string& path, std::string* error = nullptr);

}  // namespace engine
