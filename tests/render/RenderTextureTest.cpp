/*
 * Clears small off-screen canvases, draws coloured stamps into them and reads single pixels back
 * from the canvas texture. Node positions count y upwards while pixel rows count from the top, so
 * on a canvas H pixels high a stamp centred at y shows around row H - y. Colours are packed as
 * premultiplied ARGB, and where blending rounds, the checks allow a small tolerance. The tests
 * hold raw pointers to canvases and sprites, since the fixture drains the autorelease pool after
 * each test.
 */
#include "RenderTestSupport.h"
#include "engine/scene/RenderTexture.h"

using namespace engine;
using namespace rendertest;

namespace {

class RenderTextureTest : public RenderTest {};

// Rows are stored top first without padding; nothing checks the range, so x and yFromTop must lie
// inside the canvas.
uint32_t canvasPixel(RenderTexture* canvas, int x, int yFromTop) {
    const Texture* t = canvas->texture();
    return t->pixels()[size_t(yFromTop) * t->width() + x];
}

// A 4 x 4 stamp centred on (x, y) of the canvas.
Sprite* stamp(uint32_t color, Vec2 at, BlendFunc blend) {
    // The middle anchor makes `at` the centre: a stamp at (4, 12) covers x 2 to 6 and y 10 to 14.
    Sprite* s = sprite(solidTexture(4, 4, color), at, {0.5f, 0.5f});
    s->setBlendFunc(blend);
    return s;
}

TEST_F(RenderTextureTest, ClearFillsWithThePremultipliedColour) {
    RenderTexture* canvas = RenderTexture::create(8, 6);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->texture()->width(), 8);
    EXPECT_EQ(canvas->texture()->height(), 6);
    canvas->clear({0, 0, 0, 1});
    EXPECT_EQ(canvasPixel(canvas, 3, 3), kBlack);
    canvas->clear({1, 0, 0, 0.5f});
    const Pixel p = unpack(canvasPixel(canvas, 0, 0));
    // Red 1 at alpha 0.5 is stored as 0.5 * 255 = 127.5, so either rounding passes.
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.a, 128, 1);
}

TEST_F(RenderTextureTest, DrawingStampsAtTheNodesOwnPositionAndBumpsTheVersion) {
    RenderTexture* canvas = RenderTexture::create(16, 16);
    canvas->clear({0, 0, 0, 0});
    // Read after the clear, so that only the drawing can account for a higher version.
    const uint64_t version = canvas->texture()->version();
    Sprite* brush = stamp(kRed, {4, 12}, BlendFunc::normal());  // y up: near the top
    brush->setColor({255, 255, 255});
    canvas->begin();
    canvas->drawInto(brush);
    canvas->end();
    EXPECT_GT(canvas->texture()->version(), version);
    // On 16 rows, y 12 from the bottom is row 16 - 12 = 4; row 12, checked next, would be hit if y
    // were not flipped.
    EXPECT_EQ(canvasPixel(canvas, 4, 4), kRed);
    EXPECT_EQ(canvasPixel(canvas, 4, 12), 0u);
    EXPECT_EQ(canvasPixel(canvas, 12, 4), 0u);
}

// What changed since a version is known as one box: exactly for the last stamp, and still
// covering every stamp since a version many stamps ago; a clear changes everything.
TEST_F(RenderTextureTest, ChangesSinceAVersionCoverWhatWasDrawn) {
    RenderTexture* canvas = RenderTexture::create(100, 50);
    canvas->clear({0, 0, 0, 1});
    Texture* t = canvas->texture();
    const uint64_t start = t->version();
    EXPECT_TRUE(t->changedSince(start).empty());
    canvas->begin();
    for (int i = 0; i < 60; ++i) {  // more stamps than the changes a texture keeps apart
        const uint64_t before = t->version();
        canvas->drawInto(stamp(kRed, {float(10 + i), 40}, BlendFunc::normal()));
        const PixelBox last = t->changedSince(before);
        // the 4 x 4 stamp centred at (10 + i, 40), y up: rows 8..12 from the top, a pixel wider
        EXPECT_EQ(last, (PixelBox{7 + i, 7, 13 + i, 13})) << i;
    }
    canvas->end();
    const PixelBox all = t->changedSince(start);
    // The first stamp covers x 8 to 12 and the last, centred at 69, covers 67 to 71. Merged
    // changes may give a larger box, so only the least extent is required.
    EXPECT_LE(all.x1, 8);
    EXPECT_GE(all.x2, 71);
    EXPECT_LE(all.y1, 8);
    EXPECT_GE(all.y2, 12);
    const uint64_t beforeClear = t->version();
    canvas->clear({0, 0, 0, 0});
    EXPECT_EQ(t->changedSince(beforeClear), (PixelBox{0, 0, 100, 50}));
}

TEST_F(RenderTextureTest, NormalDrawingEraserAndAdditiveBlends) {
    const struct Case {
        const char* name;
        Color4F clearTo;
        uint32_t stampColor;
        BlendFunc blend;
        // Worked cases: the half eraser keeps 1 - 128/255 of the canvas, turning 255 into 127
        // (0x7f), and one-one adds about 128 + 128 of green, which stops at 255.
        uint32_t expected;
    } cases[] = {
        {"drawing covers", {0, 1, 0, 1}, kRed, BlendFunc::normal(), kRed},
        {"half-transparent stamp mixes",
         {0, 0, 0, 1},
         0x80800000u,
         BlendFunc::normal(),
         0xff800000u},
        {"eraser removes colour and alpha", {0, 1, 0, 1}, kRed, BlendFunc::eraser(), 0u},
        {"half eraser halves", {0, 1, 0, 1}, 0x80800000u, BlendFunc::eraser(), 0x7f007f00u},
        {"additive adds", {0, 0, 1, 1}, kRed, BlendFunc::additive(), 0xffff00ffu},
        {"one-one adds",
         {0, 0.5f, 0, 1},
         0xff008000u,
         {BlendFactor::One, BlendFactor::One},
         0xff00ff00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* canvas = RenderTexture::create(16, 16);
        canvas->clear(c.clearTo);
        // The stamp covers 6 to 10 on both axes, so this pixel must keep its cleared value.
        const uint32_t untouched = canvasPixel(canvas, 14, 14);
        canvas->begin();
        canvas->drawInto(stamp(c.stampColor, {8, 8}, c.blend));
        canvas->end();
        const Pixel got = unpack(canvasPixel(canvas, 8, 8)), want = unpack(c.expected);
        EXPECT_NEAR(got.r, want.r, 2);
        EXPECT_NEAR(got.g, want.g, 2);
        EXPECT_NEAR(got.b, want.b, 2);
        EXPECT_NEAR(got.a, want.a, 2);
        EXPECT_EQ(canvasPixel(canvas, 14, 14), untouched);
    }
}

TEST_F(RenderTextureTest, ErasingRevealsWhatIsBeneathTheCanvas) {
    RefPtr<Node> root(Node::create());
    root->addChild(sprite(solidTexture(16, 16, kBlue), {0, 0}));  // the board beneath
    RenderTexture* canvas = RenderTexture::create(16, 16);
    // The canvas is placed by its centre, so (8, 8) lays it exactly over the 16 x 16 board.
    canvas->setPosition(8, 8);
    root->addChild(canvas, 3);
    canvas->clear({0, 0, 0, 1});
    canvas->begin();
    canvas->drawInto(stamp(kRed, {4, 4}, BlendFunc::normal()));
    canvas->drawInto(stamp(kWhite, {12, 12}, BlendFunc::eraser()));
    canvas->end();
    const Surface out = render(root.get(), {16, 16});
    EXPECT_EQ(at(out, 4, 12), kRed);     // the stroke
    EXPECT_EQ(at(out, 12, 4), kBlue);    // erased: the board shows through
    EXPECT_EQ(at(out, 12, 12), kBlack);  // the canvas copy
}

TEST_F(RenderTextureTest, RotatedStampsAreSmoothAndStayInside) {
    RenderTexture* canvas = RenderTexture::create(32, 32);
    canvas->clear({0, 0, 0, 0});
    Sprite* s = stamp(kRed, {16, 16}, BlendFunc::normal());
    // Scaled to 8 x 8 and turned, the stamp is a diamond reaching 4 * sqrt(2), about 5.7 pixels,
    // from the centre along each axis.
    s->setScale(2);
    s->setRotation(45);
    canvas->drawInto(s);
    EXPECT_EQ(canvasPixel(canvas, 16, 16), kRed);
    EXPECT_EQ(canvasPixel(canvas, 11, 11), 0u);  // a corner of the unturned square
    int partial = 0;
    for (int i = 0; i < 32 * 32; ++i) {
        const int a = canvas->texture()->pixels()[i] >> 24;
        partial += a > 0 && a < 255;
    }
    EXPECT_GT(partial, 0);  // filtered edges
}

TEST_F(RenderTextureTest, TheCanvasIsNotDrawnIntoItself) {
    RenderTexture* canvas = RenderTexture::create(8, 8);
    // Placed over its own drawing area, the canvas is handed to itself, and the green fill must
    // come through unchanged.
    canvas->setPosition(4, 4);
    canvas->clear({0, 1, 0, 1});
    canvas->drawInto(canvas);
    EXPECT_EQ(canvasPixel(canvas, 2, 2), kGreen);
}

}  // namespace
