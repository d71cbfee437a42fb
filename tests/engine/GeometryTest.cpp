/*
 * Pins down the arithmetic that decides where things land: rectangle edges, affine transforms, the
 * bounding boxes of nodes, and the conversions between node, world, view and surface points. The
 * Rect and Transform tests work on plain values, while the NodeGeometry tests run on the clean
 * director and 1024 x 768 canvas of EngineTest. Results of turns and scalings are compared with a
 * tolerance, but the rounding test demands exact floats, since a last-bit difference is just what
 * it looks for. The seeded random source is checked at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "tests/engine/EngineFixture.h"

namespace engine::test {
namespace {

// The tolerance is needed because a quarter turn in floats does not give an exact 0 or 1 for its
// cosine and sine.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST(Rect, EdgesCountAsInside) {
    // Spans x 10 to 40 and y 20 to 60, so (40, 60) is the far corner and still inside; the four
    // misses are each 0.1 beyond a different side.
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {{{10, 20}, true},     {{40, 60}, true},    {{10, 60}, true},
                 {{25, 40}, true},     {{9.9f, 30}, false}, {{40.1f, 30}, false},
                 {{20, 19.9f}, false}, {{20, 60.1f}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Rect, TouchingRectanglesIntersect) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.intersectsRect({10, 0, 5, 5}));
    // Covers x -5 to 0 and y 10 to 15, so it meets r in the single point (0, 10), and that is
    // enough.
    EXPECT_TRUE(r.intersectsRect({-5, 10, 5, 5}));
    EXPECT_TRUE(r.intersectsRect({2, 2, 1, 1}));
    EXPECT_FALSE(r.intersectsRect({10.01f, 0, 5, 5}));
    EXPECT_FALSE(r.intersectsRect({0, -5.01f, 5, 5}));
}

TEST(Transform, RotationIsClockwiseAndInvertible) {
    const AffineTransform t = AffineTransform::rotationClockwise(90);
    const Vec2 p = t.apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);
    // The steps apply from left to right: (3, 4) is scaled to (6, 12), turned to (12, -6) and
    // moved to (17, 1). The uneven scale makes the order matter, so an inverse that undid the
    // steps in the wrong order would not return to (3, 4).
    const AffineTransform m =
        AffineTransform::scaling(2, 3).then(t).then(AffineTransform::translation(5, 7));
    const Vec2 back = m.inverted().apply(m.apply({3, 4}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
}

// Where the processor has a fused multiply-add (arm64 always, x86-64 with AVX-512 code) the
// compiler may use it for a * x + c * y, and a node or a pixel then lands a float's last bit
// elsewhere than on a baseline x86-64: each product must be rounded on its own everywhere.
TEST(Transform, EveryProductIsRoundedOnItsOwn) {
    // inputs the compiler cannot fold away, where fusing either product changes the sum
    volatile float a = 0x1.999c3ap-1f, c = 0x1.333094p-1f, x = 0x1.ed147ap+6f, y = 0x1.417958p+8f;
    // Storing each product in a volatile float forces it to be rounded before the sum, which gives
    // the reference value.
    volatile float ax = a * x, cy = c * y;
    const float rounded = ax + cy;
    ASSERT_EQ(rounded, 0x1.237f18p+8f);
    // With these inputs fusing either product has to change the sum; otherwise the comparisons
    // below would hold on a fused build too and prove nothing.
    ASSERT_NE(std::fma(a, x, cy), rounded);
    ASSERT_NE(std::fma(c, y, ax), rounded);
    const AffineTransform t{a, 0, c, 1, 0, 0};
    EXPECT_EQ(t.apply({x, y}).x, rounded);
    // A pure move by (x, y). Followed by t, its offset becomes a * x + c * y, the same sum as
    // above but computed in then() rather than apply().
    const AffineTransform moved{1, 0, 0, 1, x, y};
    EXPECT_EQ(moved.then(t).tx, rounded) << "a translation carried through a turn";
}

class NodeGeometry : public EngineTest {};

// Every case is a 20 x 40 node at (100, 200), and the anchor is the point that stays there.
// Centred, the box starts at 100 - 10 and 200 - 20, so (90, 180); scaled by 2 and 0.5 it is 40 x
// 20 and starts at (80, 190). A negative scale mirrors the node, but the box keeps a positive
// width.
TEST_F(NodeGeometry, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    } cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, {90, 180, 20, 40}},
        {{0, 0}, 1, 1, 0, {100, 200, 20, 40}},
        {{1, 1}, 1, 1, 0, {80, 160, 20, 40}},
        {{0.5f, 0.5f}, 2, 0.5f, 0, {80, 190, 40, 20}},
        {{0.5f, 0.5f}, 1, 1, 90, {80, 190, 40, 20}},
        {{0, 0}, 1, 1, 90, {100, 180, 40, 20}},  // turns clockwise about the bottom-left corner
        {{0.5f, 0.5f}, -1, 1, 0, {90, 180, 20, 40}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setContentSize({20, 40});
        n->setAnchorPoint(c.anchor);
        n->setPosition(100, 200);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        const Rect& e = c.expected;
        expectRect(n->boundingBox(), e.origin.x, e.origin.y, e.size.width, e.size.height);
    }
}

TEST_F(NodeGeometry, AnchorIgnoredStandsAtBottomLeftAndScalesAboutCentre) {
    Layer* layer = Layer::create();
    layer->setContentSize({100, 50});
    layer->setPosition(10, 20);
    expectRect(layer->boundingBox(), 10, 20, 100, 50);
    layer->setScale(2);
    // The centre stays at (60, 45) while the size doubles to 200 x 100, so the corner moves to 60
    // - 100 and 45 - 50. Scaling about the position would have left it at (10, 20).
    expectRect(layer->boundingBox(), -40, -5, 200, 100);
}

TEST_F(NodeGeometry, OrbitSquashNarrowsAboutTheAnchor) {
    Node* n = Node::create();
    n->setContentSize({100, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    n->setOrbitSquash(0.25f);
    // Only the width shrinks, from 100 to 25, centred on x = 200: 200 - 12.5 gives 187.5. The
    // height stays 10.
    expectRect(n->boundingBox(), 187.5f, 95, 25, 10);
}

TEST_F(NodeGeometry, PointsConvertThroughTheTree) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    scene->addChild(parent);
    // The child's offset is added before the parent's scale: (1, 1) becomes (11, 1), doubled (22,
    // 2), and with the parent's position (122, 102).
    const Vec2 world = child->toWorldSpace({1, 1});
    EXPECT_NEAR(world.x, 122, 1e-4);
    EXPECT_NEAR(world.y, 102, 1e-4);
    const Vec2 local = child->toNodeSpace(world);
    EXPECT_NEAR(local.x, 1, 1e-4);
    EXPECT_NEAR(local.y, 1, 1e-4);
}

TEST_F(NodeGeometry, ViewAndWorldAndSurface) {
    // The surface is now twice the canvas in each direction, so surface points halve on the way to
    // the view, while the window size stays in design units.
    director().setSurfaceSize({2048, 1536});
    EXPECT_EQ(director().windowSize(), Size(1024, 768));
    EXPECT_EQ(director().windowSizeInPixels(), Size(2048, 1536));
    EXPECT_EQ(director().surfaceToView({200, 100}), Vec2(100, 50));
    // The view counts y from the top and the world from the bottom, so y turns into 768 - 50 = 718
    // and x is unchanged.
    EXPECT_EQ(director().viewToWorld({100, 50}), Vec2(100, 718));
    EXPECT_EQ(director().worldToView({100, 718}), Vec2(100, 50));
}

TEST(Random, SameSeedSameNumbersAndRangesHold) {
    seedRandom(42);
    const uint32_t a = random32(), b = random32();
    // Seeding again must restart the sequence from its first number, whatever was drawn in
    // between.
    seedRandom(42);
    EXPECT_EQ(random32(), a);
    EXPECT_EQ(random32(), b);
    for (int i = 0; i < 1000; ++i) {
        // Both ends of randomInt may come up, whereas random01 may give 0 but must stay below 1.
        const int r = randomInt(-3, 3);
        EXPECT_GE(r, -3);
        EXPECT_LE(r, 3);
        const float f = random01();
        EXPECT_GE(f, 0);
        EXPECT_LT(f, 1);
    }
}

}  // namespace
}  // namespace engine::test
