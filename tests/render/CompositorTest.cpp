/*
 * Draws small scenes and single textures into surfaces in memory and checks the pixels that come
 * out. Scene tests build a tree of nodes under a RefPtr root and hand it to render; others drive
 * PixmanPainter directly with a TextureDraw, or check the operator table, the transition covers
 * and the PNG writer. Scene positions count upwards from the bottom left while surface rows count
 * downwards from the top, so expected rows are mirrored. Most probes read one pixel well inside a
 * shape, where edge smoothing cannot disturb them.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderTestSupport.h"
#include "engine/render/BlendModes.h"
#include "engine/render/Compositor.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/TintCache.h"
#include "engine/render/Transitions.h"
#include "engine/texture/ImageDecoder.h"

using namespace engine;
using namespace rendertest;

namespace {

class CompositorTest : public RenderTest {};

// One row of the placement table: how a 4 x 4 red sprite is set up, and the rectangle it must
// fill.
struct Placement {
    const char* name;
    Vec2 anchor, position;
    float scale;
    Size design;                   // design canvas over the 64 x 64 surface
    int left, top, right, bottom;  // expected red rectangle in surface pixels, exclusive
};

TEST_F(CompositorTest, PlacesSpritesByAnchorPositionScaleAndDesignFit) {
    // In the first row the sprite spans 20 to 24 upwards from the bottom, which is rows 64 - 24 =
    // 40 to 64 - 20 = 44 from the top. In the last, a 32 x 32 canvas over 64 pixels doubles
    // everything, so 4 points become 8 pixels and the rows are 56 to 64.
    const Placement cases[] = {
        {"bottom-left anchor", {0, 0}, {10, 20}, 1, {64, 64}, 10, 40, 14, 44},
        {"centre anchor", {0.5f, 0.5f}, {10, 20}, 1, {64, 64}, 8, 42, 12, 46},
        {"top-right anchor", {1, 1}, {10, 20}, 1, {64, 64}, 6, 44, 10, 48},
        {"scaled around anchor", {0.5f, 0.5f}, {32, 32}, 2, {64, 64}, 28, 28, 36, 36},
        {"design canvas stretched", {0, 0}, {0, 0}, 1, {32, 32}, 0, 56, 8, 64},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root(Node::create());
        Sprite* s = sprite(solidTexture(4, 4, kRed), c.position, c.anchor);
        s->setScale(c.scale);
        root->addChild(s);
        const Surface out = render(root.get(), {64, 64}, c.design);
        // Comparing the whole surface catches stray pixels outside the rectangle as well as gaps
        // within it.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                ASSERT_EQ(at(out, x, y), inside ? kRed : kBlack) << "at " << x << "," << y;
            }
    }
}

TEST_F(CompositorTest, RotationTurnsClockwise) {
    RefPtr<Node> root(Node::create());
    // red on the left, blue on the right; a quarter turn clockwise puts red on top
    Sprite* s = sprite(splitTexture(8, 8, kRed, kBlue), {16, 16}, {0.5f, 0.5f});
    // The sprite covers pixels 12 to 19 both ways. Both probes share column 16, in the half that
    // is blue before the turn, so red above and blue below proves a turn, and a counterclockwise
    // one would swap them.
    s->setRotation(90);
    root->addChild(s);
    const Surface out = render(root.get(), {32, 32});
    EXPECT_EQ(at(out, 16, 13), kRed);   // above the centre
    EXPECT_EQ(at(out, 16, 18), kBlue);  // below it
}

TEST_F(CompositorTest, FlipMirrorsTheImage) {
    RefPtr<Node> root(Node::create());
    Sprite* s = sprite(splitTexture(8, 4, kRed, kBlue), {0, 0});
    root->addChild(s);
    // Drawn once unflipped to fix the starting point; the same tree is then drawn again, so the
    // flip must also take effect on a sprite that was already rendered. Column 1 mirrors to column
    // 6 in a width of 8.
    EXPECT_EQ(at(render(root.get(), {8, 4}), 1, 1), kRed);
    s->setFlippedX(true);
    const Surface flipped = render(root.get(), {8, 4});
    EXPECT_EQ(at(flipped, 1, 1), kBlue);
    EXPECT_EQ(at(flipped, 6, 1), kRed);
}

TEST_F(CompositorTest, ZOrderArrivalAndNegativeChildren) {
    struct Case {
        const char* name;
        int firstZ, secondZ;
        uint32_t expected;  // first red, second blue, same place
    } cases[] = {
        {"higher z on top", 1, 0, kRed},
        {"equal z: later on top", 0, 0, kBlue},
        {"lower z below", -1, 0, kBlue},
    };
    // Red is added first in all cases, so where the z values are equal the order of arrival
    // decides, and elsewhere z must win over it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root(Node::create());
        root->addChild(sprite(solidTexture(4, 4, kRed), {0, 0}), c.firstZ);
        root->addChild(sprite(solidTexture(4, 4, kBlue), {0, 0}), c.secondZ);
        EXPECT_EQ(at(render(root.get(), {4, 4}), 1, 1), c.expected);
    }
    // a child with z < 0 is drawn before its parent, z >= 0 after it
    for (int z : {-1, 1}) {
        RefPtr<Node> root(Node::create());
        Sprite* parent = sprite(solidTexture(4, 4, kRed), {0, 0});
        parent->addChild(sprite(solidTexture(4, 4, kBlue), {0, 0}), z);
        root->addChild(parent);
        EXPECT_EQ(at(render(root.get(), {4, 4}), 1, 1), z < 0 ? kRed : kBlue) << "z " << z;
    }
}

TEST_F(CompositorTest, OpacityCascadesOnlyWhenTheParentSaysSo) {
    for (bool cascade : {false, true}) {
        SCOPED_TRACE(cascade ? "cascading" : "not cascading");
        RefPtr<Node> root(Node::create());
        Node* parent = Node::create();
        // White over black makes the red channel equal to the effective opacity. With cascading,
        // the children get 255 * 128 / 255 = 128 and 64 * 128 / 255 = 32; without it they keep
        // their own 255 and 64.
        parent->setOpacity(128);
        parent->setCascadeOpacity(cascade);
        Sprite* child = sprite(solidTexture(4, 4, kWhite), {0, 0});
        Sprite* faint = sprite(solidTexture(4, 4, kWhite), {4, 0});
        faint->setOpacity(64);
        parent->addChild(child);
        parent->addChild(faint);
        root->addChild(parent);
        const Surface out = render(root.get(), {8, 4});
        EXPECT_NEAR(unpack(at(out, 1, 1)).r, cascade ? 128 : 255, 2);
        EXPECT_NEAR(unpack(at(out, 5, 1)).r, cascade ? 32 : 64, 2);
    }
}

TEST_F(CompositorTest, InvisibleNodesHideTheirChildren) {
    RefPtr<Node> root(Node::create());
    Sprite* parent = sprite(solidTexture(4, 4, kRed), {0, 0});
    // The child stands beside its parent and is itself still visible, so a black pixel at column 5
    // shows that hiding the parent skips the whole subtree.
    parent->addChild(sprite(solidTexture(4, 4, kBlue), {4, 0}));
    root->addChild(parent);
    parent->setVisible(false);
    const Surface out = render(root.get(), {8, 4});
    EXPECT_EQ(at(out, 1, 1), kBlack);
    EXPECT_EQ(at(out, 5, 1), kBlack);
}

TEST_F(CompositorTest, TintMultipliesColourAndIsCachedAcrossFrames) {
    RefPtr<Node> root(Node::create());
    Sprite* s = sprite(solidTexture(4, 4, kWhite), {0, 0});
    s->setColor({255, 128, 0});
    root->addChild(s);
    // Other tests may already have made copies in the shared cache, so the checks below compare
    // the growth of the counter and not its value.
    const uint64_t before = TintCache::shared().copiesMade();
    for (int frame = 0; frame < 3; ++frame) {
        const Pixel p = unpack(at(render(root.get(), {4, 4}), 1, 1));
        EXPECT_EQ(p.r, 255);
        EXPECT_NEAR(p.g, 128, 1);
        EXPECT_EQ(p.b, 0);
    }
    // Three frames with one tint and unchanged pixels must share a single copy.
    EXPECT_EQ(TintCache::shared().copiesMade() - before, 1u);
    // new pixels in the same texture make a new copy
    s->texture()->mutablePixels()[5] = kBlack;
    // The pixel written above must make the cached copy stale; without that, this frame would show
    // the old picture and the counter would stay at 1.
    render(root.get(), {4, 4});
    EXPECT_EQ(TintCache::shared().copiesMade() - before, 2u);
}

TEST_F(CompositorTest, OffscreenAndEdgeOnSpritesDrawNothing) {
    RefPtr<Node> root(Node::create());
    root->addChild(sprite(solidTexture(4, 4, kRed), {100000, 100000}));
    Sprite* edgeOn = sprite(solidTexture(4, 4, kRed), {2, 2}, {0.5f, 0.5f});
    // A zero width gives a transform with no inverse, so there is no way back from surface pixels
    // to texels. The sprite stands inside the surface, so nothing but its width keeps it from
    // showing.
    edgeOn->setScaleX(0);
    root->addChild(edgeOn);
    const Surface out = render(root.get(), {8, 8});
    for (uint32_t p : out.pixels) ASSERT_EQ(p, kBlack);
}

// A tint applied while drawing (particles) multiplies the colour like a cached tinted copy,
// unturned or turned, over and additive, at full and half opacity.
TEST_F(CompositorTest, TintWhileDrawingMultipliesTheColour) {
    // Wanted colours follow from the tint (200, 100, 50) on white over grey 60. At half opacity
    // red is 200 / 2 + 60 / 2 = 130. Additive red is 200 + 60 = 260, held at 255, while green and
    // blue become 160 and 110.
    struct Case {
        float degrees, opacity;
        BlendFunc blend;
        Pixel want;  // at the centre, over grey (60, 60, 60)
    };
    // clang-format off
    const Case cases[] = {
        {0,  1,    BlendFunc::normal(),   {200, 100, 50, 255}},
        {30, 1,    BlendFunc::normal(),   {200, 100, 50, 255}},
        {0,  0.5f, BlendFunc::normal(),   {130, 80, 55, 255}},
        {45, 1,    BlendFunc::additive(), {255, 160, 110, 255}},
    };
    // clang-format on
    RefPtr<Texture> white(solidTexture(16, 16, kWhite));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, opacity " << c.opacity);
        Surface out = blankSurface(32, 32, 0xff3c3c3cu);
        PixmanPainter painter(out.pixels.data(), out.width, out.height);
        TextureDraw draw;
        draw.texture = white.get();
        draw.contentSize = {12, 12};
        draw.tint = {200, 100, 50};
        draw.tintChangesOften = true;
        draw.opacity = c.opacity;
        draw.blend = c.blend;
        // Moves the middle of the 12 x 12 square to the origin, turns it there and then carries it
        // to (16, 16). The order matters: the probed pixel stays at the centre of the square for
        // any angle.
        draw.toSurface = AffineTransform::translation(-6, -6)
                             .then(AffineTransform::rotationClockwise(c.degrees))
                             .then(AffineTransform::translation(16, 16));
        painter.drawTexture(draw);
        const Pixel p = unpack(at(out, 16, 16));
        EXPECT_NEAR(p.r, c.want.r, 2);
        EXPECT_NEAR(p.g, c.want.g, 2);
        EXPECT_NEAR(p.b, c.want.b, 2);
        EXPECT_EQ(p.a, 255);
    }
}

// Draws so small or so far away that their pixel boxes or texel steps do not fit an int (a
// particle shrinking to a finish size of 0, a sprite flung far off): skipped, never converted
// out of range (the sanitizer build checks float-to-int casts).
TEST_F(CompositorTest, VanishingAndFarAwayDrawsAreSkipped) {
    // The rows reach the limits in different ways. 3e9 is past the largest int, 2147483647. A
    // 32-texel picture drawn 1e-4 wide steps 320000 texels per pixel, more than 16.16 fixed point
    // can hold. The small squares at 8.5 lie right at a pixel's centre, where a sample could most
    // easily hit them. The huge one runs from -1e10 to -9e9, still left of the surface.
    struct Case {
        const char* name;
        float size;  // of the drawn square, points
        Vec2 at;
        float degrees;
        bool tintChangesOften;
    };
    // clang-format off
    const Case cases[] = {
        {"small",                  2e-3f,  {8.5f, 8.5f},  0,  false},
        {"small turned",           5e-3f,  {8.5f, 8.5f},  30, false},
        {"small tinted particle",  2e-3f,  {8.5f, 8.5f},  30, true},
        {"tiny",                   1e-4f,  {8, 8},        0,  false},
        {"tiny turned",            1e-4f,  {8, 8},        30, false},
        {"tiny tinted particle",   1e-5f,  {8, 8},        30, true},
        {"vanishing",              1e-30f, {8, 8},        0,  false},
        {"far right",              4,      {3e9f, 8},     0,  false},
        {"far left turned",        4,      {-3e9f, 8},    45, false},
        {"far below",              4,      {8, -1e12f},   0,  true},
        {"at the float top",       4,      {3e38f, 3e38f}, 10, false},
        {"huge and far",           1e9f,   {-1e10f, 8},   0,  false},
    };
    // clang-format on
    RefPtr<Texture> texture(solidTexture(32, 32, kRed));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface out = blankSurface(16, 16);
        PixmanPainter painter(out.pixels.data(), out.width, out.height);
        TextureDraw draw;
        draw.texture = texture.get();
        draw.contentSize = {c.size, c.size};
        draw.tint = {200, 100, 50};
        draw.tintChangesOften = c.tintChangesOften;
        // The turn comes before the move, so the square turns about its own corner and that corner
        // stays at the given place.
        draw.toSurface = AffineTransform::rotationClockwise(c.degrees)
                             .then(AffineTransform::translation(c.at.x, c.at.y))
                             .then(exactFit({16, 16}, {16, 16}));
        painter.drawTexture(draw);
        for (uint32_t p : out.pixels) ASSERT_EQ(p, kBlack);
    }

    // A one-point particle of a 64-pixel texture far along a wide surface: its texel offsets
    // stay in range, and it shows where it stands.
    RefPtr<Texture> big(solidTexture(64, 64, kRed));
    Surface wide = blankSurface(1200, 8);
    PixmanPainter painter(wide.pixels.data(), wide.width, wide.height);
    TextureDraw draw;
    draw.texture = big.get();
    // 64 texels in one point make a step of 64 per pixel, so the offset at x = 1100.25 is about
    // 70416 texels, beyond the 32767 that 16.16 fixed point reaches.
    draw.contentSize = {1, 1};
    draw.tint = {255, 255, 0};
    draw.tintChangesOften = true;
    draw.toSurface = AffineTransform::translation(1100.25f, 3.25f);
    painter.drawTexture(draw);
    // The tint keeps red and green, so the red texture must still show as red here.
    EXPECT_GT(unpack(at(wide, 1100, 3)).r, 0);
    int drawn = 0;
    for (uint32_t p : wide.pixels) drawn += p != kBlack;
    // The square spans 1100.25 to 1101.25 across and 3.25 to 4.25 down, touching two columns and
    // two rows: at most 4 pixels.
    EXPECT_LE(drawn, 4);
}

TEST_F(CompositorTest, BlendPairsMapToOperators) {
    using F = BlendFactor;
    // Different factor pairs may share one operator, so the table checks both the named blends and
    // pairs written out by hand.
    const struct {
        BlendFunc blend;
        pixman_op_t op;
    } cases[] = {
        {BlendFunc::normal(), PIXMAN_OP_OVER},
        {{F::SrcAlpha, F::OneMinusSrcAlpha}, PIXMAN_OP_OVER},
        {BlendFunc::eraser(), PIXMAN_OP_OUT_REVERSE},
        {BlendFunc::additive(), PIXMAN_OP_ADD},
        {{F::One, F::One}, PIXMAN_OP_ADD},
        {{F::One, F::Zero}, PIXMAN_OP_SRC},
        {{F::DstColor, F::OneMinusSrcAlpha}, PIXMAN_OP_MULTIPLY},
        {{F::SrcColor, F::One}, PIXMAN_OP_ADD},  // unlisted pair keeping the destination
    };
    for (const auto& c : cases) EXPECT_EQ(pixmanOperator(c.blend), c.op);
}

TEST_F(CompositorTest, TransitionsCoverTheFrameThroughBlack) {
    // The cover climbs to 1 at the middle of the transition and falls back the same way, so 0.25
    // and 0.75 both give 0.5.
    EXPECT_FLOAT_EQ(transitionCover(0), 0);
    EXPECT_FLOAT_EQ(transitionCover(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(transitionCover(0.5f), 1);
    EXPECT_FLOAT_EQ(transitionCover(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(transitionCover(1), 0);

    Surface fade = blankSurface(40, 30, kWhite);
    PixmanPainter fader(fade.pixels.data(), 40, 30);
    // Half black over white leaves 255 / 2, about 128, and the corner must match the centre
    // because a fade is even over the frame.
    drawFadeCover(fader, 0.5f);
    EXPECT_NEAR(unpack(at(fade, 0, 0)).r, 128, 1);
    EXPECT_NEAR(unpack(at(fade, 20, 15)).r, 128, 1);

    Surface iris = blankSurface(40, 30, kWhite);
    PixmanPainter painter(iris.pixels.data(), 40, 30);
    drawIrisCover(painter, 0.5f);  // radius: half of the half diagonal, 12.5 pixels
    EXPECT_EQ(at(iris, 20, 15), kWhite);
    EXPECT_EQ(at(iris, 0, 0), kBlack);
    EXPECT_EQ(at(iris, 39, 29), kBlack);
    // Pixel centres lie at halves: column 30 is 10.5 from the middle and inside the radius, column
    // 34 is 14.5 away and outside.
    EXPECT_EQ(at(iris, 20 + 10, 15), kWhite);
    EXPECT_EQ(at(iris, 20 + 14, 15), kBlack);
    EXPECT_NEAR(unpack(at(iris, 20 + 12, 15)).r, 124, 2);  // the rim's pixels half dark
    // Column 7 has its centre at 7.5, which is 12.5 left of the middle, just as column 32 is 12.5
    // right of it. Hence 13 on this side and 12 on the other.
    EXPECT_NEAR(unpack(at(iris, 20 - 13, 15)).r, 124, 2);

    Surface closed = blankSurface(40, 30, kWhite);
    PixmanPainter shut(closed.pixels.data(), 40, 30);
    // Full cover shrinks the opening to nothing, so even the middle pixel must be black.
    drawIrisCover(shut, 1);
    for (uint32_t p : closed.pixels) ASSERT_EQ(p, kBlack);
}

TEST_F(CompositorTest, ScreenshotIsAPngOfTheFrame) {
    Surface frame = blankSurface(6, 4, kBlack);
    // In a 6-wide frame, indices 7 and 8 are columns 1 and 2 of the second row, so a mistake in
    // row length or row order would move them.
    frame.pixels[7] = kRed;
    frame.pixels[8] = 0x80008000u;  // half-transparent green, premultiplied
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("mapleday_render_shot_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(writeScreenshot(frame, path.string(), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto image = decodeImage(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(image->pixels[7], kRed);
    // PNG holds colours not multiplied by alpha, so this green is stored near 255 and must come
    // back as 0x80 once decoded and premultiplied again. Rounding on the way is allowed 1.
    EXPECT_NEAR(unpack(image->pixels[8]).g, 0x80, 1);
    EXPECT_NEAR(unpack(image->pixels[8]).a, 0x80, 1);
    std::filesystem::remove(path);

    // A surface without size or pixels must be refused with false.
    EXPECT_FALSE(writeScreenshot(Surface{}, path.string(), &error));
}

}  // namespace
