#include "engine/scene/RenderTexture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/TreeDrawing.h"

namespace engine {
namespace {

uint32_t premultiplied(Color4F c) {
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    const float a = std::clamp(c.a, 0.f, 1.f);
    return byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
}

}  // namespace

RenderTexture* RenderTexture::create(int widthPixels, int heightPixels) {
    return makeAutoreleased<RenderTexture>(widthPixels, heightPixels);
}

bool RenderTexture::init(int widthPixels, int heightPixels) {
    if (!Node::init() || widthPixels <= 0 || heightPixels <= 0) return false;
    Texture* canvas =
        Texture::create(widthPixels, heightPixels,
                        std::vector<uint32_t>(size_t(widthPixels) * size_t(heightPixels), 0));
    if (canvas->empty()) return false;
    // The canvas is shown centred on the node, one pixel per point.
    setContentSize(canvas->size());
    setAnchorPoint({0.5f, 0.5f});
    sprite_ = Sprite::createWithTexture(canvas);
    sprite_->setPosition(widthPixels / 2.f, heightPixels / 2.f);
    addChild(sprite_);
    return true;
}

RenderTexture::~RenderTexture() = default;

Texture* RenderTexture::texture() const { return sprite_ ? sprite_->texture() : nullptr; }

void RenderTexture::clear(Color4F color) {
    Texture* canvas = texture();
    if (!canvas || canvas->empty()) return;
    uint32_t* pixels = canvas->mutablePixels();
    std::fill(pixels, pixels + size_t(canvas->width()) * size_t(canvas->height()),
              premultiplied(color));
}

void RenderTexture::begin() { drawing_ = true; }

void RenderTexture::end() { drawing_ = false; }

void RenderTexture::drawInto(Node* node) {
    Texture* canvas = texture();
    if (!node || !canvas || canvas->empty()) return;
    if (!drawing_) ENGINE_LOG_DEBUG("render", "drawInto outside begin/end");
    // A node stands at its own position in the canvas: canvas pixels are points, y flipped.
    PixmanPainter painter(canvas->mutablePixels(), canvas->width(), canvas->height());
    painter.setTargetTexture(canvas);
    const AffineTransform toCanvas{1, 0, 0, -1, 0, float(canvas->height())};
    drawTree(node, painter, node->toParentTransform().then(toCanvas));
}

}  // namespace engine
