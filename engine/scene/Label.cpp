/*
 * Shows text by rasterizing it into a texture and drawing that texture like a picture. Setters
 * that alter the look store their value and run layout(), which replaces the texture and the
 * content size. prepareDraw() runs layout() again when the surface scale has moved, and should
 * come before the frame's draws so that draw() only reads.
 */
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/FontResolver.h"
#include "engine/render/Painter.h"
#include "engine/render/TextRasterizer.h"
#include "engine/texture/Texture.h"

namespace engine {
namespace {

// Text is drawn at the surface's resolution so it stays sharp in a large window.
float surfaceScale() {
    Director& director = Director::instance();
    const Size window = director.windowSize(), surface = director.surfaceSize();
    if (window.width <= 0 || window.height <= 0) return 1;
    // The larger ratio wins: an 800 x 600 window on a 1600 x 900 surface gives 2, not 1.5. Below 1
    // the text is still rasterized at one pixel per point.
    return std::clamp(std::max(surface.width / window.width, surface.height / window.height), 1.f,
                      4.f);
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& font, float size, Size box,
                     TextAlign align) {
    return makeAutoreleased<Label>(text, font, size, box, align);
}

bool Label::init(const std::string& text, const std::string& font, float size, Size box,
                 TextAlign align) {
    if (!Node::init()) return false;
    text_ = text;
    font_ = font;
    size_ = size > 0 ? size : 12;
    box_ = box;
    align_ = align;
    setAnchorPoint({0.5f, 0.5f});
    // Comes last because it reads all the fields set above.
    layout();
    return true;
}

Label::~Label() {
    if (rendered_) rendered_->release();
}

void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    layout();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) return;
    textColor_ = color;
    layout();
}

// Unlike the other setters, this rasterizes again even when nothing differs; a negative width
// counts as no outline.
void Label::enableOutline(Color4B color, int width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(width, 0);
    layout();
}

void Label::layout() {
    renderScale_ = surfaceScale();
    // Filled by position, so the order must match the fields of TextStyle.
    const TextStyle style{size_,      renderScale_,  box_,         align_,
                          textColor_, outlineColor_, outlineWidth_};
    TextImage image = rasterizeText(fontFace(font_), text_, style);
    if (image.clipped)
        ENGINE_LOG_WARN("label", "\"%.40s...\" is larger than %d x %d pixels: clipped",
                        text_.c_str(), kMostTextPixels, kMostTextPixels);
    Texture* texture = Texture::create(image.width, image.height, std::move(image.pixels));
    // The label holds one reference to its texture, given back when the next layout replaces it or
    // in the destructor.
    texture->retain();
    if (rendered_) rendered_->release();
    rendered_ = texture;
    setContentSize(image.contentSize);
    changed();
}

void Label::prepareDraw() {
    // Exact float comparison works here: unchanged window and surface sizes give the identical
    // result.
    if (surfaceScale() != renderScale_) layout();
}

void Label::draw(Painter& painter, const AffineTransform& toSurface, float opacity) {
    prepareDraw();  // once a frame has been collected, this finds nothing to do
    if (!rendered_ || rendered_->empty()) return;
    TextureDraw draw;
    draw.texture = rendered_;
    draw.toSurface = toSurface;
    draw.contentSize = contentSize();
    draw.opacity = opacity;
    draw.tint = color();
    draw.blend = blendFunc();
    painter.drawTexture(draw);
}

// Must match the box draw() fills, and relies on prepareDraw() having already brought the content
// size up to date.
Rect Label::drawnBounds(const AffineTransform& toSurface) const {
    if (!rendered_ || rendered_->empty()) return {};
    return toSurface.applyToRect({{0, 0}, contentSize()});
}

}  // namespace engine
