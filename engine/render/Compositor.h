#pragma once
// Draws the director's scenes (and transitions) into a premultiplied ARGB32 surface of the
// drawing-surface size, with the exact-fit design transform.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;

struct Surface {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // premultiplied a8r8g8b8, top row first
};

class Compositor {
  public:
    Compositor();
    ~Compositor();
    // Draws the running scene, or the transition in progress, into `surface` (resized to the
    // director's surface size).
    void renderFrame(Surface& surface);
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
