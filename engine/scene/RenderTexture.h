#pragma once
// An off-screen RGBA canvas shown as a node. Between begin() and end(), drawInto(node) draws a
// node (with its children, at its own transform) into the canvas; drawing takes effect at once,
// so there is no queued drawing left to run afterwards. One painter serves every drawInto
// between begin() and end() (drawing thousands of stamps a second). The canvas has one pixel per
// point (y up, origin at its bottom-left corner); the node's content size is the canvas size and
// its anchor the centre, so the canvas shows centred on the node's position.
#include <memory>

#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"

namespace engine {

class PixmanPainter;

class RenderTexture : public Node {
  public:
    static RenderTexture* create(int widthPixels, int heightPixels);
    using Node::init;  // the plain one stays callable beside this one
    bool init(int widthPixels, int heightPixels);
    const char* typeName() const override { return "RenderTexture"; }

    void clear(Color4F color);
    void begin();
    void drawInto(Node* node);
    void end();
    Texture* texture() const;
    Sprite* sprite() const { return sprite_; }  // the child that shows the canvas

    ~RenderTexture() override;

  private:
    Sprite* sprite_ = nullptr;
    std::unique_ptr<PixmanPainter> painter_;  // between begin() and end()
};

}  // namespace engine
