#pragma once
// A node that shows a texture. Anchor (0.5, 0.5); content size = texture size (0 x 0 when the
// image cannot be loaded: the sprite then draws nothing and cannot be hit).
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/texture/Texture.h"

namespace engine {

class Sprite : public Node {
  public:
    static Sprite* create();                         // no texture
    static Sprite* create(const std::string& file);  // through the texture cache
    static Sprite* createWithTexture(Texture* texture);
    bool init() override;
    bool init(const std::string& file);
    bool init(Texture* texture);

    const char* typeName() const override { return "Sprite"; }
    std::string imageName() const override;
    const Texture* picture() const override { return texture_.get(); }

    // Swaps the image through the texture cache; content size follows the new texture.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }

    void draw(Painter& painter, const AffineTransform& toSurface, float opacity) override;
    Rect drawnBounds(const AffineTransform& toSurface) const override;
    uint64_t pictureVersion() const override;
    bool changedPictureBounds(uint64_t since, const AffineTransform& toSurface,
                              Rect& bounds) const override;
    Rect opaqueBounds(const AffineTransform& toSurface, float opacity) const override;

  protected:
    RefPtr<Texture> texture_;
    std::string file_;
};

}  // namespace engine
