#include <gtest/gtest.h>

#include <cmath>

#include "app/Globals.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "levels/playground/EXZoomController.h"

namespace {

using engine::Rect;
using engine::TouchPhase;
using engine::Vec2;

constexpr float kWindowW = 1024, kWindowH = 768;
const Vec2 kWindowCentre{kWindowW / 2, kWindowH / 2};

// A world layer twice the window wide, with its controller, set up as the playground does.
class ZoomControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& d = engine::Director::instance();
        d.reset();
        app::resetGlobals();
        engine::setMinimumLogLevel(engine::LogLevel::Error);
        d.setSurfaceSize({kWindowW, kWindowH});
        d.setDesignResolution({kWindowW, kWindowH});

        engine::Scene* scene = engine::Scene::create();
        world = engine::Layer::create();
        world->setContentSize({2 * kWindowW, kWindowH});
        scene->addChild(world, 0);
        zoom = EXZoomController::controllerWithNode(world);
        ASSERT_NE(zoom, nullptr);
        zoom->setWindowRect({0, 0, kWindowW, kWindowH});
        zoom->setBoundingRect({0, 0, 2 * kWindowW, kWindowH});
        scene->addChild(zoom, 0);
        d.runWithScene(scene);
        frames(1);
    }

    void TearDown() override {
        engine::Director::instance().reset();
        app::resetGlobals();
        engine::setMinimumLogLevel(engine::LogLevel::Info);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().stepFrame(1.0 / 60);
    }
    // Touches in design points, y up.
    void touch(TouchPhase phase, Vec2 p, int id = 0) {
        auto& d = engine::Director::instance();
        d.touches(phase, {{id, d.worldToView(p)}});
    }
    void touch2(TouchPhase phase, Vec2 p0, Vec2 p1) {
        auto& d = engine::Director::instance();
        d.touches(phase, {{1, d.worldToView(p0)}, {2, d.worldToView(p1)}});
    }
    // One finger from `from` to `to` in `steps` moves, one frame apart, without lifting.
    void drag(Vec2 from, Vec2 to, int steps) {
        touch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            touch(TouchPhase::Moved, from + (to - from) * (float(i) / steps));
        }
    }
    Vec2 shown(Vec2 inWorldLayer) const { return world->toWorldSpace(inWorldLayer); }

    engine::Layer* world = nullptr;
    EXZoomController* zoom = nullptr;
};

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(ZoomControllerTest, StartsWithTheDocumentedValues) {
    EXPECT_TRUE(zoom->recenterOnPinch);
    EXPECT_FLOAT_EQ(zoom->zoomRate, 0.002f);
    EXPECT_FLOAT_EQ(zoom->zoomInLimit, 1.5f);
    EXPECT_FLOAT_EQ(zoom->zoomOutLimit, 1.0f);
    EXPECT_FLOAT_EQ(zoom->flingMultiplier, 400);
    EXPECT_FLOAT_EQ(zoom->scrollDamping, 0.4f);
    EXPECT_FLOAT_EQ(zoom->pinchDamping, 0.9f);
    EXPECT_FLOAT_EQ(zoom->pinchMinChange, 3.0f);
    EXPECT_FLOAT_EQ(zoom->doubleTapDuration, 0.2f);
    EXPECT_EQ(zoom->node, world);
    EXPECT_EQ(zoom->historyCount, 0);
    EXPECT_EQ(zoom->scrollTime, 0);

    auto* fresh = EXZoomController::controllerWithNode(world);
    EXPECT_EQ(fresh->getBoundingRect(), Rect(0, 0, 2 * kWindowW, kWindowH));  // content size
    EXPECT_EQ(fresh->getWindowRect(), Rect(0, 0, kWindowW, kWindowH));
}

TEST_F(ZoomControllerTest, OptimalZoomOutLimitOfTwoWindowsWideIsOne) {
    EXPECT_FLOAT_EQ(zoom->getOptimalZoomOutLimit(), 1.0f);
    zoom->setBoundingRect({0, 0, 4 * kWindowW, 4 * kWindowH});
    EXPECT_FLOAT_EQ(zoom->getOptimalZoomOutLimit(), 0.25f);
    zoom->setBoundingRect({0, 0, 0, 0});
    EXPECT_FLOAT_EQ(zoom->getOptimalZoomOutLimit(), 1.0f);
}

// A long drag towards each side stops with that edge of the bounding rectangle on the window's
// edge; checked at scale 1 (and, where the anchor offsets matter, zoomed in), and with a
// bounding rectangle whose corner is not at the node's origin.
TEST_F(ZoomControllerTest, DragsStopWithTheEdgesAligned) {
    struct Case {
        Vec2 drag;
        bool horizontal;
        bool lowEdge;  // left or bottom edge meets the window's
    };
    const Case cases[] = {
        {{3000, 0}, true, true},
        {{-3000, 0}, true, false},
        {{0, 3000}, false, true},
        {{0, -3000}, false, false},
    };
    const Rect bounds[] = {{0, 0, 2 * kWindowW, 2 * kWindowH}, {100, 50, 1500, 1000}};
    for (float scale : {1.0f, 1.5f}) {
        for (const Rect& rect : bounds) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << "scale " << scale << " bounds x " << rect.origin.x << " drag "
                             << c.drag.x << "," << c.drag.y);
                zoom->setBoundingRect(rect);
                world->setScale(scale);
                zoom->updatePosition({-200, -200});
                for (int i = 0; i < 4; ++i) {  // repeated drags close the gap
                    drag(kWindowCentre, kWindowCentre + c.drag, 10);
                    touch(TouchPhase::Ended, kWindowCentre + c.drag);
                }
                const Vec2 low = shown(rect.origin);
                const Vec2 high = shown(rect.origin + Vec2{rect.size.width, rect.size.height});
                if (c.horizontal)
                    EXPECT_NEAR(c.lowEdge ? low.x : high.x, c.lowEdge ? 0 : kWindowW, 1e-2);
                else
                    EXPECT_NEAR(c.lowEdge ? low.y : high.y, c.lowEdge ? 0 : kWindowH, 1e-2);
                // The window stays covered on every side.
                EXPECT_LE(low.x, 1e-2);
                EXPECT_LE(low.y, 1e-2);
                EXPECT_GE(high.x, kWindowW - 1e-2);
                EXPECT_GE(high.y, kWindowH - 1e-2);
            }
        }
    }
}

TEST_F(ZoomControllerTest, BoundsAsTallAsTheWindowAllowNoVerticalMovement) {
    zoom->updatePosition({-500, 0});
    drag({600, 200}, {400, 700}, 12);
    EXPECT_EQ(world->position().y, 0);
    EXPECT_LT(world->position().x, -500);  // the horizontal part did move it
    drag({600, 700}, {600, 100}, 12);
    EXPECT_EQ(world->position().y, 0);
}

// Each delivery of a move closes 40 % of the gap between the finger and the point grabbed at
// touch-down; with the layer's own dispatch on as well, every event arrives twice: 64 %.
TEST_F(ZoomControllerTest, EachMoveClosesPartOfTheGap) {
    struct Case {
        bool twice;
        float closed;
    };
    for (const Case& c : {Case{false, 0.4f}, Case{true, 0.64f}}) {
        SCOPED_TRACE(c.twice);
        zoom->setOwnTouchDispatch(c.twice);
        world->setPosition(-400, 0);
        touch(TouchPhase::Began, {500, 300});
        frames(1);
        touch(TouchPhase::Moved, {600, 300});
        const float first = world->position().x + 400;
        EXPECT_NEAR(first, 100 * c.closed, 1e-3);
        frames(1);
        touch(TouchPhase::Moved, {600, 300});  // the finger rests; the world catches up
        EXPECT_NEAR(world->position().x + 400 - first, (100 - first) * c.closed, 1e-3);
        touch(TouchPhase::Ended, {600, 300});
        world->stopAllActions();
    }
}

TEST_F(ZoomControllerTest, PinchChangesBelowTheMinimumAreIgnored) {
    struct Case {
        float change;
        bool scales;
    };
    const Case cases[] = {{0, false}, {2.9f, false}, {-2.9f, false}, {3.5f, true}, {50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        world->setScale(1.2f);
        touch2(TouchPhase::Began, {300, 384}, {700, 384});
        EXPECT_FLOAT_EQ(zoom->pinchStartDistance, 400);
        EXPECT_FLOAT_EQ(zoom->pinchStartScale, 1.2f);
        frames(1);
        touch2(TouchPhase::Moved, {300, 384}, {700 + c.change, 384});
        const float expected = c.scales ? 1.2f + c.change * 0.002f * 0.9f : 1.2f;
        EXPECT_NEAR(world->scale(), expected, 1e-5);
        touch2(TouchPhase::Ended, {300, 384}, {700 + c.change, 384});
    }
}

// Fingers landing one after the other: the first pinch measures from where both are when the
// second lands; once a pinch has begun, a later second finger landing alone measures nothing.
TEST_F(ZoomControllerTest, FirstPinchStartsWhenTheSecondFingerLands) {
    auto& d = engine::Director::instance();
    auto fingers = [&](TouchPhase phase, Vec2 p1, Vec2 p2) {
        d.touches(phase, {{1, d.worldToView(p1)}, {2, d.worldToView(p2)}});
    };
    world->setScale(1.2f);
    touch(TouchPhase::Began, {200, 400}, 1);
    frames(1);
    touch(TouchPhase::Began, {800, 400}, 2);
    EXPECT_FLOAT_EQ(zoom->pinchStartDistance, 600);
    EXPECT_FLOAT_EQ(zoom->pinchStartScale, 1.2f);
    frames(1);
    fingers(TouchPhase::Moved, {201, 400}, {799, 400});
    EXPECT_FLOAT_EQ(world->scale(), 1.2f) << "2 points closer is below the smallest change";
    fingers(TouchPhase::Moved, {150, 400}, {850, 400});
    EXPECT_NEAR(world->scale(), 1.2f + 100 * 0.002f * 0.9f, 1e-5);
    fingers(TouchPhase::Ended, {150, 400}, {850, 400});

    touch(TouchPhase::Began, {400, 400}, 1);
    frames(1);
    touch(TouchPhase::Began, {600, 400}, 2);
    EXPECT_FLOAT_EQ(zoom->pinchStartDistance, 600) << "a later pinch keeps the first one's start";
    EXPECT_FLOAT_EQ(zoom->pinchStartScale, 1.2f);
}

TEST_F(ZoomControllerTest, ScaleNeverLeavesItsLimits) {
    touch2(TouchPhase::Began, {412, 384}, {612, 384});
    float smallest = 10, largest = 0;
    for (float apart : {300.f, 600.f, 1000.f, 3000.f, 150.f, 20.f, 0.f, 900.f, 1.f}) {
        frames(1);
        touch2(TouchPhase::Moved, {512 - apart / 2, 384}, {512 + apart / 2, 384});
        smallest = std::min(smallest, world->scale());
        largest = std::max(largest, world->scale());
        EXPECT_GE(world->scale(), zoom->zoomOutLimit);
        EXPECT_LE(world->scale(), zoom->zoomInLimit);
    }
    EXPECT_FLOAT_EQ(largest, 1.5f);
    EXPECT_FLOAT_EQ(smallest, 1.0f);
}

TEST_F(ZoomControllerTest, CheckTouchTwoFreezesMovementButNotTheScrollClock) {
    Check_Touch = 2;
    world->setPosition(-300, 0);
    touch(TouchPhase::Began, {500, 300});
    frames(6);
    EXPECT_NEAR(zoom->scrollTime, 6 / 60.0f, 1e-5);
    touch(TouchPhase::Moved, {700, 300});
    frames(1);
    touch(TouchPhase::Moved, {900, 300});
    EXPECT_EQ(world->position(), Vec2(-300, 0));
    touch(TouchPhase::Ended, {900, 300});
    const float stopped = zoom->scrollTime;
    EXPECT_NEAR(stopped, 7 / 60.0f, 1e-5);
    frames(5);
    EXPECT_EQ(zoom->scrollTime, stopped);

    touch2(TouchPhase::Began, {300, 384}, {700, 384});
    frames(1);
    touch2(TouchPhase::Moved, {100, 384}, {900, 384});
    EXPECT_EQ(world->scale(), 1.0f);
    EXPECT_EQ(world->position(), Vec2(-300, 0));
}

TEST_F(ZoomControllerTest, HistoricSpeedNeedsTwoPoints) {
    EXPECT_EQ(zoom->getHistoricSpeed(), Vec2(0, 0));
    zoom->historyCount = 1;
    zoom->history[0] = {0.1f, {300, 300}};
    EXPECT_EQ(zoom->getHistoricSpeed(), Vec2(0, 0));
    zoom->historyCount = 2;
    zoom->history[1] = {0.2f, {320, 300}};
    expectNear(zoom->getHistoricSpeed(), Vec2(20 * 0.1f, 0));
}

// Entries are weighed by the time between neighbours; a gap over 0.25 s ends the average,
// and from the fifth entry on so does a change of direction.
TEST_F(ZoomControllerTest, HistoricSpeedStopsAtOldOrTurningEntries) {
    struct Case {
        float oldestTime;
        Vec2 expected;
    };
    // Newest to oldest: (120,300) at 0.5, (110,300) at 0.25, then (0,300) at the oldest time.
    const Case cases[] = {
        {0.0f, {(10 * 0.25f + 110 * 0.25f) / 2, 0}},  // 0.25 s apart: still counted
        {-0.125f, {10 * 0.25f, 0}},                   // 0.375 s apart: the average ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldestTime);
        zoom->historyCount = 3;
        zoom->history[0] = {c.oldestTime, {0, 300}};
        zoom->history[1] = {0.25f, {110, 300}};
        zoom->history[2] = {0.5f, {120, 300}};
        expectNear(zoom->getHistoricSpeed(), c.expected);
    }

    // 14 points recorded, x = 100 + n * n at n / 100 s: only the newest 12 count, and from the
    // fifth newest on a point in another direction ends the average.
    zoom->historyCount = 14;
    auto fill = [&] {
        for (int n = 0; n < 14; ++n) zoom->history[n % 12] = {n * 0.01f, {100.0f + n * n, 0}};
    };
    fill();
    expectNear(zoom->getHistoricSpeed(), {0.15f, 0});  // steps 2n - 1 for n = 13 .. 3
    zoom->history[9 % 12].point = {0, 100};            // the fifth newest
    expectNear(zoom->getHistoricSpeed(), {0.23f, 0});  // steps 25, 23, 21 only
    fill();
    zoom->history[10 % 12].point = {0, 100};  // the fourth newest may turn
    expectNear(zoom->getHistoricSpeed(), {(0.25f + 0.23f + 2.21f) / 3, -1.0f / 3});
}

TEST_F(ZoomControllerTest, FlingAfterAFastScrollSlidesOnAndATouchStopsIt) {
    world->setPosition(-200, 0);
    drag({800, 300}, {400, 300}, 6);  // 67 points a frame to the left
    touch(TouchPhase::Ended, {400, 300});
    const Vec2 released = world->position();
    frames(3);
    EXPECT_LT(world->position().x, released.x);  // still sliding left
    touch(TouchPhase::Began, {400, 300});
    const Vec2 caught = world->position();
    frames(30);
    EXPECT_EQ(world->position(), caught);
    touch(TouchPhase::Ended, {400, 300});

    // A slow scroll ends where it is.
    world->setPosition(-500, 0);
    drag({500, 300}, {499, 300}, 6);
    touch(TouchPhase::Ended, {499, 300});
    const Vec2 slow = world->position();
    frames(30);
    EXPECT_EQ(world->position(), slow);
}

TEST_F(ZoomControllerTest, TimedZoomKeepsItsPointCentred) {
    world->setPosition(-400, 0);
    const Vec2 point{700, 384};
    zoom->zoomOnPoint(point, 0.5f, 1.5f);
    frames(40);
    EXPECT_FLOAT_EQ(world->scale(), 1.5f);
    expectNear(shown(point), kWindowCentre, 1e-2f);

    // A double tap from a scale past the middle of the limits zooms out, again centred.
    const Vec2 other{1200, 300};
    zoom->handleDoubleTapAt(other);
    frames(20);
    EXPECT_FLOAT_EQ(world->scale(), 1.0f);
    expectNear(shown(other), {kWindowCentre.x, shown(other).y}, 1e-2f);
    EXPECT_EQ(world->position().y, 0);  // no room to move vertically at scale 1
    zoom->handleDoubleTapAt(other);
    frames(20);
    EXPECT_FLOAT_EQ(world->scale(), 1.5f);
    expectNear(shown(other), kWindowCentre, 1e-2f);
}

TEST_F(ZoomControllerTest, ScaleActionNeedsAController) {
    EXPECT_EQ(EXZoomControllerScale::actionWithDuration(0.2f, 1.5f, nullptr, {0, 0}), nullptr);
    auto* action = EXZoomControllerScale::actionWithDuration(0.2f, 1.5f, zoom, {1, 2});
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->controller.get(), zoom);
    EXPECT_EQ(action->point, Vec2(1, 2));
    EXPECT_FLOAT_EQ(action->duration(), 0.2f);
}

}  // namespace
