/*
 * Paints nodes into a texture that a child sprite displays. init creates the canvas and the
 * sprite, and the other methods reach the canvas through that sprite. begin makes a painter over
 * the canvas pixels for drawInto to reuse until end drops it; without a usable one, drawInto makes
 * a painter for the single call.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/TreeDrawing.h"

namespace engine {
namespace {

// Packs a colour with alpha in the top byte, then red, green and blue multiplied by it.
// Half-transparent red (1, 0, 0, 0.5) gives 0x80800000.
uint32_t premultiplied(Color4F c) {
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    const float a = std::clamp(c.a, 0.f, 1.f);
    return byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
}

}  // namespace

RenderTexture* RenderTexture::create(int widthPixels, int heightPixels) {
    return makeAutoreleased<RenderTexture>(widthPixels, heightPixels);
}

// Fails on a zero or negative size before allocating. The pixel count is multiplied as size_t so
// that large sizes don't overflow int.
bool RenderTexture::init(int widthPixels, int heightPixels) {
    if (!Node::init() || widthPixels <= 0 || heightPixels <= 0) return false;
    Texture* canvas = Texture::create(widthPixels, heightPixels,
                                      Pixels(size_t(widthPixels) * size_t(heightPixels), 0));
    if (canvas->empty()) return false;
    // The canvas is shown centred on the node, one pixel per point.
    setContentSize(canvas->size());
    setAnchorPoint({0.5f, 0.5f});
    sprite_ = Sprite::createWithTexture(canvas);
    // Sprites are anchored at their centre, so half the size makes the picture cover the node's
    // content box exactly.
    sprite_->setPosition(widthPixels / 2.f, heightPixels / 2.f);
    addChild(sprite_);
    return true;
}

// Defined here, where PixmanPainter is a complete type, as its unique_ptr requires.
RenderTexture::~RenderTexture() = default;

Texture* RenderTexture::texture() const { return sprite_ ? sprite_->texture() : nullptr; }

// Overwrites each pixel instead of blending, and needs no begin.
void RenderTexture::clear(Color4F color) {
    Texture* canvas = texture();
    if (!canvas || canvas->empty()) return;
    uint32_t* pixels = canvas->mutablePixels();
    std::fill(pixels, pixels + size_t(canvas->width()) * size_t(canvas->height()),
              premultiplied(color));
}

namespace {

std::unique_ptr<PixmanPainter> painterFor(Texture* canvas) {
    auto painter =
        std::make_unique<PixmanPainter>(canvas->pixelsToWrite(), canvas->width(), canvas->height());
    painter->setTargetTexture(canvas);
    return painter;
}

}  // namespace

void RenderTexture::begin() {
    Texture* canvas = texture();
    if (canvas && !canvas->empty()) painter_ = painterFor(canvas);
}

void RenderTexture::end() { painter_.reset(); }

void RenderTexture::drawInto(Node* node) {
    Texture* canvas = texture();
    if (!node || !canvas || canvas->empty()) return;
    if (!painter_) ENGINE_LOG_DEBUG("render", "drawInto outside begin/end");
    std::unique_ptr<PixmanPainter> once;
    // The painter writes to the pixel memory it was built on, so it is reused just while address
    // and size still match the canvas.
    const bool kept = painter_ && painter_->pixels() == canvas->pixels() &&
                      painter_->width() == canvas->width() &&
                      painter_->height() == canvas->height();
    if (!kept) once = painterFor(canvas);  // outside begin/end, or the canvas was resized since
    PixmanPainter& painter = kept ? *painter_ : *once;
    // A node stands at its own position in the canvas: canvas pixels are points, y flipped.
    const AffineTransform toCanvas{1, 0, 0, -1, 0, float(canvas->height())};
    // Just the node's own transform counts; those of its ancestors are left out.
    const AffineTransform toSurface = node->toParentTransform().then(toCanvas);
    if (node->children().empty()) {
        // a lone node (a brush stamp): the tree walk's one step, without the walk, and only
        // the pixels it may touch count as changed
        if (!node->isVisible() || node->opacity() == 0) return;
        const Rect box = node->drawnBounds(toSurface);
        if (!(box.size.width > 0 && box.size.height > 0)) return;
        // Rounded outwards plus one pixel for soft edges: a box from 10.3 to 20.6 marks 9 to 22.
        canvas->markChanged({int(std::floor(box.minX())) - 1, int(std::floor(box.minY())) - 1,
                             int(std::ceil(box.maxX())) + 1, int(std::ceil(box.maxY())) + 1});
        node->draw(painter, toSurface, node->opacity() / 255.f);
        return;
    }
    // No bounds are worked out for a whole tree, so the entire canvas counts as changed.
    canvas->markChanged();
    drawTree(node, painter, toSurface);
}

}  // namespace engine
