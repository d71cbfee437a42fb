#pragma once
// Small fixtures for pixel checks: solid and two-colour textures, surfaces, pixel reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Compositor.h"
#include "engine/render/Painter.h"
#include "engine/render/TreeDrawing.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"

namespace rendertest {

constexpr uint32_t kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu;
constexpr uint32_t kWhite = 0xffffffffu, kBlack = 0xff000000u;

struct Pixel {
    int r, g, b, a;
};

inline Pixel unpack(uint32_t p) {
    return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff), int(p >> 24)};
}

inline engine::Texture* solidTexture(int w, int h, uint32_t color) {
    return engine::Texture::create(w, h, engine::Pixels(size_t(w) * h, color));
}

// Left half `left`, right half `right`.
inline engine::Texture* splitTexture(int w, int h, uint32_t left, uint32_t right) {
    engine::Pixels pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = x < w / 2 ? left : right;
    return engine::Texture::create(w, h, std::move(pixels));
}

// A sprite that counts the times it is drawn.
class CountedSprite : public engine::Sprite {
  public:
    static CountedSprite* create(engine::Texture* texture) {
        return engine::makeAutoreleased<CountedSprite>(texture);
    }
    void draw(engine::Painter& painter, const engine::AffineTransform& toSurface,
              float opacity) override {
        ++draws;
        engine::Sprite::draw(painter, toSurface, opacity);
    }
    int draws = 0;
};

inline engine::Sprite* sprite(engine::Texture* texture, engine::Vec2 at,
                              engine::Vec2 anchor = {0, 0}) {
    engine::Sprite* s = engine::Sprite::createWithTexture(texture);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    return s;
}

inline engine::Surface blankSurface(int w, int h, uint32_t color = kBlack) {
    return {w, h, engine::Pixels(size_t(w) * h, color)};
}

// Draws `root` over a surface of `size` pixels showing a design canvas of `design` points.
inline engine::Surface render(engine::Node* root, engine::Size size, engine::Size design = {}) {
    engine::Surface surface = blankSurface(int(size.width), int(size.height));
    engine::Compositor compositor;
    compositor.renderNode(root, surface, engine::exactFit(design.width > 0 ? design : size, size));
    return surface;
}

// Pixel (x, y) with y counted from the top row of the surface.
inline uint32_t at(const engine::Surface& s, int x, int y) {
    return s.pixels[size_t(y) * s.width + x];
}

// Drops autoreleased objects after each test.
class RenderTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::AutoreleasePool::drain(); }
};

}  // namespace rendertest
