#pragma once
// What a node may draw. Nodes call it from `Node::draw`; the compositor implements it.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture;

struct TextureDraw {
    const Texture* texture = nullptr;
    // Maps the node's content rectangle (points, y up, (0,0)-(w,h)) to surface pixels (y down).
    AffineTransform toSurface;
    Size contentSize;   // the rectangle the texture is stretched over
    float opacity = 1;  // 0..1
    Color3B tint = Color3B::white();
    BlendFunc blend = BlendFunc::normal();
    bool flipX = false;
    // The tint changes from frame to frame (particles): it is applied while drawing instead of
    // being cached as a tinted copy of the texture.
    bool tintChangesOften = false;
};

class Painter {
  public:
    virtual ~Painter() = default;
    virtual void drawTexture(const TextureDraw& draw) = 0;
};

}  // namespace engine
