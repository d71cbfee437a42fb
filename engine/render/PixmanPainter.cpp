#include "engine/render/PixmanPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "engine/render/AffineBlit.h"
#include "engine/render/BlendModes.h"
#include "engine/render/PlainBlit.h"
#include "engine/render/ScaledBlit.h"
#include "engine/render/TintCache.h"
#include "engine/texture/Texture.h"

namespace engine {
namespace {

constexpr float kEpsilon = 1e-4f;
constexpr float kMostTexelsPerPixel = 4096;

bool near(float a, float b) { return std::fabs(a - b) < kEpsilon; }
bool whole(float v) { return near(v, std::round(v)); }

uint16_t channel16(float v) { return uint16_t(std::clamp(v, 0.f, 1.f) * 65535.f + 0.5f); }

// A solid mask: `alpha` scales the source; with `component` on, each channel is scaled by its
// own value (used to tint while drawing).
pixman_image_t* solidMask(float r, float g, float b, float alpha, bool component) {
    const pixman_color_t color{channel16(r), channel16(g), channel16(b), channel16(alpha)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&color);
    if (component) pixman_image_set_component_alpha(mask, 1);
    return mask;
}

bool finite(const AffineTransform& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Surface -> texel; false for an edge-on (zero-scale) draw, which shows nothing.
bool invert(const AffineTransform& m, AffineTransform& out) {
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    if (std::fabs(det) < 1e-9) return false;
    const double a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
    out = {float(a),
           float(b),
           float(c),
           float(d),
           float(-(a * m.tx + c * m.ty)),
           float(-(b * m.tx + d * m.ty))};
    return finite(out);
}

void setTransform(pixman_image_t* image, const AffineTransform& toTexel) {
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(toTexel.a);
    t.matrix[0][1] = pixman_double_to_fixed(toTexel.c);
    t.matrix[0][2] = pixman_double_to_fixed(toTexel.tx);
    t.matrix[1][0] = pixman_double_to_fixed(toTexel.b);
    t.matrix[1][1] = pixman_double_to_fixed(toTexel.d);
    t.matrix[1][2] = pixman_double_to_fixed(toTexel.ty);
    pixman_image_set_transform(image, &t);
}

std::optional<BlitOp> turnedOperator(pixman_op_t op) {
    switch (op) {
        case PIXMAN_OP_OVER:
            return BlitOp::Over;
        case PIXMAN_OP_OUT_REVERSE:
            return BlitOp::OutReverse;
        case PIXMAN_OP_ADD:
            return BlitOp::Add;
        default:
            return std::nullopt;
    }
}

}  // namespace

PixmanPainter::PixmanPainter(uint32_t* pixels, int width, int height)
    : target_(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, width * 4)),
      pixels_(pixels),
      width_(width),
      height_(height),
      clip_{{0, 0, width, height}},
      clipExtents_{0, 0, width, height} {}

PixmanPainter::~PixmanPainter() {
    if (target_) pixman_image_unref(target_);
}

void PixmanPainter::setClip(const pixman_region32_t* region) {
    clipExtents_ = {0, 0, width_, height_};
    clip_.assign(1, clipExtents_);
    if (!target_) return;
    if (!region) {
        pixman_image_set_clip_region32(target_, nullptr);
        return;
    }
    pixman_region32_t inside;
    pixman_region32_init_rect(&inside, 0, 0, unsigned(width_), unsigned(height_));
    pixman_region32_intersect(&inside, &inside, const_cast<pixman_region32_t*>(region));
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&inside, &n);
    clip_.clear();
    for (const pixman_box32_t& b : std::span(boxes, size_t(n)))
        clip_.push_back({b.x1, b.y1, b.x2, b.y2});
    const pixman_box32_t& e = *pixman_region32_extents(&inside);
    clipExtents_ = n > 0 ? ClipBox{e.x1, e.y1, e.x2, e.y2} : ClipBox{0, 0, 0, 0};
    pixman_image_set_clip_region32(target_, &inside);
    pixman_region32_fini(&inside);
}

void PixmanPainter::fill(uint32_t premultiplied) {
    if (!target_) return;
    for (const ClipBox& b : clip_)
        if (b.x1 > b.x0 && b.y1 > b.y0)
            pixman_fill(pixels_, width_, 32, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, premultiplied);
}

void PixmanPainter::darken(float alpha) {
    if (!target_ || alpha <= 0) return;
    pixman_image_t* black = solidMask(0, 0, 0, alpha, false);
    pixman_image_composite32(PIXMAN_OP_OVER, black, nullptr, target_, 0, 0, 0, 0, 0, 0, width_,
                             height_);
    pixman_image_unref(black);
}

void PixmanPainter::drawTexture(const TextureDraw& draw) {
    const Texture* texture = draw.texture;
    if (!target_ || !texture || texture->empty() || texture == target_texture_) return;
    if (draw.opacity <= 0 || draw.contentSize.width <= 0 || draw.contentSize.height <= 0) return;
    const pixman_op_t op = pixmanOperator(draw.blend);
    if (op == PIXMAN_OP_DST) return;

    // texel (top-left origin) -> content rectangle (y up) -> surface pixels
    const float tw = float(texture->width()), th = float(texture->height());
    AffineTransform texel{draw.contentSize.width / tw,   0, 0,
                          -draw.contentSize.height / th, 0, draw.contentSize.height};
    if (draw.flipX) {
        texel.a = -texel.a;
        texel.tx = draw.contentSize.width;
    }
    AffineTransform m = texel.then(draw.toSurface);
    AffineTransform toTexel;
    if (!finite(m) || !invert(m, toTexel)) return;
    Rect box = m.applyToRect({0, 0, tw, th});
    // Only a box that meets the surface is drawn (a NaN box meets nothing).
    if (!(box.maxX() > 0 && box.minX() < width_ && box.maxY() > 0 && box.minY() < height_)) return;
    // Texel steps are taken in 16.16 fixed point: a draw shrunk further than this (a particle
    // at the end of its shrinking) covers a speck of a pixel and is skipped.
    if (std::max({std::fabs(toTexel.a), std::fabs(toTexel.b), std::fabs(toTexel.c),
                  std::fabs(toTexel.d)}) > kMostTexelsPerPixel)
        return;

    const bool axisAligned = near(m.b, 0) && near(m.c, 0);
    const bool unscaled = axisAligned && near(m.a, 1) && near(m.d, 1);
    // An unscaled, unturned draw at a fractional position lands on whole pixels: a copy
    // instead of a blur of four neighbours, at a fraction of the cost.
    const bool plainCopy = unscaled;
    if (unscaled && !(whole(m.tx) && whole(m.ty))) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
        box = m.applyToRect({0, 0, tw, th});
    }
    // Axis-aligned draws cover whole pixels exactly; turned ones cover every touched pixel.
    // Edges are clamped to just outside the surface before they become ints.
    const auto inX = [&](float v) { return std::clamp(v, -1.f, float(width_) + 1); };
    const auto inY = [&](float v) { return std::clamp(v, -1.f, float(height_) + 1); };
    int x0, y0, x1, y1;
    if (axisAligned) {
        x0 = int(std::lround(inX(box.minX()))), y0 = int(std::lround(inY(box.minY())));
        x1 = int(std::lround(inX(box.maxX()))), y1 = int(std::lround(inY(box.maxY())));
    } else {
        x0 = int(std::floor(inX(box.minX()))), y0 = int(std::floor(inY(box.minY())));
        x1 = int(std::ceil(inX(box.maxX()))), y1 = int(std::ceil(inY(box.maxY())));
    }
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    if (x1 <= clipExtents_.x0 || x0 >= clipExtents_.x1 || y1 <= clipExtents_.y0 ||
        y0 >= clipExtents_.y1)
        return;  // nothing of it is inside the clip

    // Colour does not matter to an eraser; white needs no tint.
    const bool needsTint =
        !(draw.tint == Color3B::white()) && op != PIXMAN_OP_OUT_REVERSE && op != PIXMAN_OP_CLEAR;
    const bool tintWhileDrawing =
        needsTint && draw.tintChangesOften && (op == PIXMAN_OP_OVER || op == PIXMAN_OP_ADD);

    pixman_image_t* tinted =
        needsTint && !tintWhileDrawing ? TintCache::shared().tinted(*texture, draw.tint) : nullptr;
    const uint32_t* sourcePixels = tinted ? pixman_image_get_data(tinted) : texture->pixels();
    const float opacity = std::min(draw.opacity, 1.f);

    // Turned images, and tints applied while drawing: our own bilinear span loop, several
    // times quicker than pixman's general path (and its two passes for a tint) for them.
    const std::optional<BlitOp> turnedOp = turnedOperator(op);
    if (turnedOp && (tintWhileDrawing || !axisAligned)) {
        const PixelBuffer target{pixels_, width_, height_};
        const uint32_t alpha = uint32_t(std::lround(opacity * 256));
        const Color3B tint = tintWhileDrawing ? draw.tint : Color3B::white();
        const ClipBox box{x0, y0, x1, y1};
        // a tinted copy is told apart from the texture by its tint
        const Color3B& t = draw.tint;
        const ImageIdentity identity{texture->serial(), texture->version(),
                                     tinted ? 1u << 24 | t.r << 16 | t.g << 8 | t.b : 0u};
        // A draw wholly inside the clip (a particle inside its own damage) is drawn in one go:
        // the clip's boxes do not overlap, so it is when the parts of it they hold fill it.
        int64_t inside = 0;
        for (const ClipBox& c : clip_)
            inside += int64_t(std::max(0, std::min(c.x1, x1) - std::max(c.x0, x0))) *
                      std::max(0, std::min(c.y1, y1) - std::max(c.y0, y0));
        if (inside == int64_t(x1 - x0) * (y1 - y0)) {
            blitAffine(target, sourcePixels, texture->width(), texture->height(), toTexel, box, box,
                       *turnedOp, alpha, tint, identity);
        } else {
            for (const ClipBox& c : clip_)
                if (c.x0 < x1 && c.x1 > x0 && c.y0 < y1 && c.y1 > y0)  // a box it meets
                    blitAffine(target, sourcePixels, texture->width(), texture->height(), toTexel,
                               box, c, *turnedOp, alpha, tint, identity);
        }
        return;
    }

    // Unturned "over" draws, scaled or not, by our own rows (without AVX2 pixman is quicker):
    // pixman's pixels, from the alpha its solid mask holds; a picture known opaque drawn at full
    // opacity replaces what is under it, as below.
    const bool ownRows = op == PIXMAN_OP_OVER && axisAligned && !tintWhileDrawing &&
                         widestScaledCode() != ScaledCode::Portable;
    const bool masked = opacity < 1;
    const uint32_t maskAlpha = masked ? channel16(opacity) >> 8 : 255;
    const ScaledOp rowOp = !masked && texture->opaque() ? ScaledOp::Replace : ScaledOp::Over;
    // Unscaled pictures (a bus, its children, its wheels): clear runs skipped, opaque ones
    // copied.
    if (ownRows && plainCopy) {
        blitPlain({pixels_, width_, height_}, sourcePixels, texture->width(), texture->height(),
                  int(std::lround(m.tx)), int(std::lround(m.ty)), {x0, y0, x1, y1}, clip_.data(),
                  clip_.size(), rowOp, maskAlpha);
        return;
    }
    // Scaled ones (a zoomed screen's full-window layers): each image row scaled once instead
    // of four taps per pixel.
    if (ownRows) {
        const AffineTransform corner =
            AffineTransform::translation(float(x0), float(y0)).then(toTexel);
        if (const auto sampling = scaledSampling(corner, x1 - x0, y1 - y0)) {
            blitScaled({pixels_, width_, height_}, sourcePixels, texture->width(),
                       texture->height(), *sampling, {x0, y0, x1, y1}, clip_.data(), clip_.size(),
                       rowOp, maskAlpha);
            return;
        }
    }

    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, texture->width(), texture->height(),
                                 const_cast<uint32_t*>(sourcePixels), texture->width() * 4);
    if (!source) return;

    int srcX = 0, srcY = 0;
    if (plainCopy) {
        srcX = x0 - int(std::lround(m.tx));
        srcY = y0 - int(std::lround(m.ty));
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    } else {
        // Relative to the box's corner, so the fixed-point offsets stay near the texture
        // however far from the surface's origin the draw stands.
        setTransform(source, AffineTransform::translation(float(x0), float(y0)).then(toTexel));
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Padding keeps the edges of upscaled axis-aligned images crisp; turned images fade
        // out at their edges instead.
        pixman_image_set_repeat(source, axisAligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    }

    const int w = x1 - x0, h = y1 - y0;
    if (tintWhileDrawing) {
        // Tinted "over" in two exact steps: take away what the source covers, then add the
        // source with each channel scaled by the tint. Additive needs the second step only.
        if (op == PIXMAN_OP_OVER) {
            pixman_image_t* cover = solidMask(0, 0, 0, opacity, false);
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, source, cover, target_, srcX, srcY, 0,
                                     0, x0, y0, w, h);
            pixman_image_unref(cover);
        }
        pixman_image_t* tint =
            solidMask(draw.tint.r / 255.f * opacity, draw.tint.g / 255.f * opacity,
                      draw.tint.b / 255.f * opacity, opacity, true);
        pixman_image_composite32(PIXMAN_OP_ADD, source, tint, target_, srcX, srcY, 0, 0, x0, y0, w,
                                 h);
        pixman_image_unref(tint);
    } else {
        pixman_image_t* mask = opacity < 1 ? solidMask(0, 0, 0, opacity, false) : nullptr;
        // An opaque picture drawn whole and unturned replaces what is under it: "over" and
        // "source" give the same pixels, and "source" reads nothing of the target.
        const bool replaces = op == PIXMAN_OP_OVER && !mask && axisAligned && texture->opaque();
        pixman_image_composite32(replaces ? PIXMAN_OP_SRC : op, source, mask, target_, srcX, srcY,
                                 0, 0, x0, y0, w, h);
        if (mask) pixman_image_unref(mask);
    }
    pixman_image_unref(source);
}

}  // namespace engine
