#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Painter.h"

namespace engine {

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) { return makeAutoreleased<Sprite>(file); }

Sprite* Sprite::createWithTexture(Texture* texture) { return makeAutoreleased<Sprite>(texture); }

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file) {
    init();
    setTexture(file);
    return true;
}

bool Sprite::init(Texture* texture) {
    init();
    setTexture(texture);
    return true;
}

std::string Sprite::imageName() const { return file_; }

void Sprite::setTexture(const std::string& file) {
    setTexture(Director::instance().textures().add(file));
    // Must come after the call above, which overwrites file_ with the texture's own name, or with
    // nothing for a null texture; this keeps the name that was asked for.
    file_ = file;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    changed();
    file_ = texture ? texture->file() : std::string();
    // An image that could not be loaded leaves nothing to draw or hit.
    setContentSize(texture ? texture->size() : Size{});
}

void Sprite::draw(Painter& painter, const AffineTransform& toSurface, float opacity) {
    if (!texture_ || texture_->empty()) return;
    TextureDraw d;
    d.texture = texture_.get();
    d.toSurface = toSurface;
    d.contentSize = contentSize();
    d.opacity = opacity;
    d.tint = color();
    d.blend = blendFunc();
    d.flipX = isFlippedX();
    painter.drawTexture(d);
}

Rect Sprite::drawnBounds(const AffineTransform& toSurface) const {
    if (!texture_ || texture_->empty()) return {};
    return toSurface.applyToRect({{0, 0}, contentSize()});
}

uint64_t Sprite::pictureVersion() const { return texture_ ? texture_->version() : 0; }

bool Sprite::changedPictureBounds(uint64_t since, const AffineTransform& toSurface,
                                  Rect& bounds) const {
    if (!texture_ || texture_->empty()) return false;
    PixelBox b = texture_->changedSince(since);
    if (b.empty()) {
        bounds = {};
        return true;
    }
    // a texel further on each side: filtering spreads a changed texel into its neighbours
    const int w = texture_->width(), h = texture_->height();
    b = {std::max(b.x1 - 1, 0), std::max(b.y1 - 1, 0), std::min(b.x2 + 1, w),
         std::min(b.y2 + 1, h)};
    // texels (top row first) to content points (y up), mirrored when flipped
    const Size size = contentSize();
    const float sx = size.width / float(w), sy = size.height / float(h);
    float x1 = float(b.x1) * sx, x2 = float(b.x2) * sx;
    if (isFlippedX()) {
        const float from = size.width - x2;
        x2 = size.width - x1;
        x1 = from;
    }
    const float y1 = size.height - float(b.y2) * sy, y2 = size.height - float(b.y1) * sy;
    bounds = toSurface.applyToRect({{x1, y1}, {x2 - x1, y2 - y1}});
    return true;
}

Rect Sprite::opaqueBounds(const AffineTransform& toSurface, float opacity) const {
    // Promises full coverage only when nothing behind can show through: an opaque texture, full
    // opacity and normal blending.
    if (!texture_ || !texture_->opaque() || opacity < 1 || !(blendFunc() == BlendFunc::normal()))
        return {};
    // Only an unturned draw fills its box to the edges; a picture shrunk to a speck may be
    // left out by the painter.
    if (toSurface.b != 0 || toSurface.c != 0) return {};
    const Size size = contentSize();
    // Gives up when a side shrinks more than 1024 times: a 2048-pixel texture drawn 1 unit wide
    // fails, since 1024 is below 2048. The absolute values allow for a flipped axis.
    if (std::fabs(toSurface.a) * size.width * 1024 < texture_->width() ||
        std::fabs(toSurface.d) * size.height * 1024 < texture_->height())
        return {};
    return toSurface.applyToRect({{0, 0}, contentSize()});
}

}  // namespace engine
