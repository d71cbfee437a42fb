/*
 * Checks the values that actions give a node after an exact number of frames. A test puts a node
 * into the fixture's scene, starts actions with runAction and then advances time with frames().
 * Sixty frames make one second, so 0.25 s is 15 frames and half-way values can be worked out by
 * hand. The easing curves are first checked as plain functions, and later through moves that use
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

namespace engine::test {
namespace {

// The tolerance takes up float rounding from adding many small time steps. Exact position checks
// elsewhere are for nodes that have landed or have not moved yet.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

class Actions : public EngineTest {
  protected:
    // The node has to hang in the running scene, because actions of a node outside it do not
    // advance. The scene owns it, so the pointer is good until the node is removed.
    Node* node() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST(Easing, MatchesTheFormulas) {
    using C = Eased::Curve;
    // The bounce curve changes piece at about 0.364, 0.727 and 0.909, and these samples fall into
    // all four pieces.
    const float ts[] = {0, 0.1f, 0.3f, 0.5f, 0.7f, 0.85f, 0.95f, 1};
    for (float t : ts) {
        EXPECT_NEAR(Eased::apply(C::EaseOut, 2, t), std::sqrt(t), 1e-6) << t;
        EXPECT_NEAR(Eased::apply(C::EaseOut, 4, t), std::pow(t, 0.25f), 1e-6) << t;
        float b;
        // 7.5625 is 2.75 squared, so the first parabola reaches 1 exactly at 1/2.75. The later
        // ones are shifted to their own low points: at t = 0.5, u is about -0.04545 and b is
        // 0.015625 + 0.75 = 0.765625.
        if (t < 1 / 2.75f) {
            b = 7.5625f * t * t;
        } else if (t < 2 / 2.75f) {
            const float u = t - 1.5f / 2.75f;
            b = 7.5625f * u * u + 0.75f;
        } else if (t < 2.5f / 2.75f) {
            const float u = t - 2.25f / 2.75f;
            b = 7.5625f * u * u + 0.9375f;
        } else {
            const float u = t - 2.625f / 2.75f;
            b = 7.5625f * u * u + 0.984375f;
        }
        EXPECT_NEAR(Eased::apply(C::BounceOut, 1, t), b, 1e-6) << t;
    }
    EXPECT_NEAR(Eased::apply(C::BounceOut, 1, 1), 1, 1e-6);
    // This input lies on the border of two pieces. Both give 1 there, so it does not matter which
    // one rounding selects, but the tolerance is wider.
    EXPECT_NEAR(Eased::apply(C::BounceOut, 1, 1 / 2.75f), 1, 1e-5);  // the first landing
}

TEST_F(Actions, IntervalKindsFollowTheirFormulasFromTheStartState) {
    Node* n = node();
    n->setPosition(10, 20);
    n->setScale(2);
    n->setOpacity(200);
    n->setRotation(30);
    n->runAction(act::spawn({act::moveTo(1, {110, 220}), act::scaleTo(1, 4, 1), act::fadeTo(1, 100),
                             act::rotateBy(1, 90)}));
    frames(15);  // a quarter of the way
    // Each value has gone a quarter of the way from its own start: 10 + 100/4 = 35, 20 + 200/4 =
    // 70, scale 2 to 4 gives 2.5 and 2 to 1 gives 1.75, opacity 200 - 100/4 = 175, rotation 30 +
    // 90/4 = 52.5.
    EXPECT_NEAR(n->position().x, 35, 1e-3);
    EXPECT_NEAR(n->position().y, 70, 1e-3);
    EXPECT_NEAR(n->scaleX(), 2.5f, 1e-4);
    EXPECT_NEAR(n->scaleY(), 1.75f, 1e-4);
    EXPECT_EQ(n->opacity(), 175);
    EXPECT_NEAR(n->rotation(), 52.5f, 1e-3);
    frames(45);
    EXPECT_EQ(n->position(), Vec2(110, 220));
    EXPECT_EQ(n->opacity(), 100);
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(Actions, FadeInAndOutGoToFullAndNothing) {
    Node* a = node();
    a->setOpacity(0);
    a->runAction(act::fadeIn(0.5f));
    Node* b = node();
    // No opacity is set on this node, so 128 half-way also shows that a new node starts at 255.
    b->runAction(act::fadeOut(0.5f));
    frames(15);
    EXPECT_EQ(a->opacity(), 128);  // round(127.5)
    EXPECT_EQ(b->opacity(), 128);
    frames(15);
    EXPECT_EQ(a->opacity(), 255);
    EXPECT_EQ(b->opacity(), 0);
}

// From 10 to 350 the difference of 340 becomes -20, so half-way is 0. A start of 720 counts as 0,
// which puts half-way to 45 at 22.5. An exact half turn goes the positive way, from 0 through 90
// to 180.
TEST_F(Actions, RotateToTurnsTheShortestWay) {
    struct Case {
        float from, to, halfway;
    } cases[] = {{0, 90, 45},  {10, 350, 0},     {350, 10, 360}, {-170, 170, -180},
                 {0, 180, 90}, {720, 45, 22.5f}, {90, 270, 180}};
    for (const Case& c : cases) {
        Node* n = node();
        n->setRotation(c.from);
        n->runAction(act::rotateTo(1, c.to));
        frames(30);
        // Angles are compared up to whole turns, so -10 and 350 count as equal.
        EXPECT_NEAR(std::remainder(n->rotation() - c.halfway, 360.0f), 0, 1e-3)
            << c.from << " -> " << c.to;
        frames(30);
        EXPECT_NEAR(std::remainder(n->rotation() - c.to, 360.0f), 0, 1e-3);
        n->removeFromParent();
    }
}

TEST_F(Actions, JumpToHopsAndLands) {
    Node* n = node();
    n->setPosition(0, 0);
    // Two hops in 60 frames take 30 each. The first peaks at frame 15, a quarter of the way along,
    // so x is 120/4 = 30 and y is the full 50.
    n->runAction(act::jumpTo(1, {120, 0}, 50, 2));
    frames(15);  // the top of the first hop
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    EXPECT_NEAR(n->position().y, 50, 1e-3);
    frames(15);  // between hops
    EXPECT_NEAR(n->position().y, 0, 1e-3);
    frames(30);
    EXPECT_EQ(n->position(), Vec2(120, 0));
}

TEST_F(Actions, DelayThenCallRunsOnTheFrameThatReachesTheDelay) {
    struct Case {
        float delay;
        int frame;
    } cases[] = {{1, 60}, {0.5f, 30}, {0.1f, 6}, {1.6f, 96}, {0, 1}, {4, 240}};
    for (const Case& c : cases) {
        int calledAt = -1, frame = 0;
        Node* n = node();
        n->runAction(act::sequence({act::delay(c.delay), act::call([&] { calledAt = frame; })}));
        // The counter is set before each step, so the callback records the frame being run. Five
        // more frames let a late call show its number instead of -1.
        for (frame = 1; frame <= c.frame + 5; ++frame) frames(1);
        EXPECT_EQ(calledAt, c.frame) << c.delay;
    }
}

// The delay of 1 s is the longest part, so the callback comes at frame 60. The scale is done at
// frame 15 and the move at frame 30.
TEST_F(Actions, SpawnLastsAsLongAsItsLongestPart) {
    Node* n = node();
    int calledAt = -1, frame = 0;
    n->runAction(act::sequence(
        {act::spawn({act::moveTo(0.5f, {30, 0}), act::delay(1), act::scaleTo(0.25f, 3)}),
         act::call([&] { calledAt = frame; })}));
    for (frame = 1; frame <= 70; ++frame) {
        frames(1);
        if (frame == 15) {
            EXPECT_NEAR(n->scale(), 3, 1e-4);
        }
        if (frame == 30) expectNear(n->position(), {30, 0});
    }
    EXPECT_EQ(calledAt, 60);
}

// The delay ends at frame 15 and the moves at 45 and 75. At frame 30 the first move is half done,
// so x is 150; a frame lost between steps would give 140.
TEST_F(Actions, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    Node* n = node();
    n->setPosition(0, 0);
    // 0.25 s is 15 frames; the move starts on the frame the delay ends and keeps no lost time.
    n->runAction(act::sequence(
        {act::delay(0.25f), act::moveTo(0.5f, {300, 0}), act::moveTo(0.5f, {300, 300})}));
    frames(15);
    expectNear(n->position(), {0, 0});
    frames(15);
    expectNear(n->position(), {150, 0});
    frames(15);
    expectNear(n->position(), {300, 0});
    frames(30);
    EXPECT_EQ(n->position(), Vec2(300, 300));
    EXPECT_EQ(n->runningActionCount(), 0u);
}

// A move reads its start when its turn comes. The callback first puts the node at 100, so half-way
// to 200 is 150; a start read in runAction would give 100.
TEST_F(Actions, StepsStartFromTheStateWhenTheyStart) {
    Node* n = node();
    n->setPosition(0, 0);
    n->runAction(
        act::sequence({act::call([n] { n->setPosition(100, 0); }), act::moveTo(1, {200, 0})}));
    frames(30);
    EXPECT_NEAR(n->position().x, 150, 1e-3);
}

TEST_F(Actions, ZeroDurationCompletesOnTheFirstStep) {
    Node* n = node();
    n->runAction(act::moveTo(0, {5, 6}));
    n->runAction(act::flipX(true));
    // runAction alone changes nothing, even with no duration; the change comes with the next
    // frame.
    EXPECT_EQ(n->position(), Vec2(0, 0));
    frames(1);
    EXPECT_EQ(n->position(), Vec2(5, 6));
    EXPECT_TRUE(n->isFlippedX());
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(Actions, StopAllStopsMidWay) {
    Node* n = node();
    bool called = false;
    n->runAction(act::moveTo(1, {60, 0}));
    n->runAction(act::sequence({act::delay(0.5f), act::call([&] { called = true; })}));
    frames(20);
    // Stopping leaves the node where it is, 20 of 60 frames along, and also drops the callback
    // that was due at frame 30.
    n->stopAllActions();
    frames(60);
    EXPECT_NEAR(n->position().x, 20, 1e-3);
    EXPECT_FALSE(called);
}

// The callback runs while its own sequence is being stepped, and may remove the node or the action
// from under it. Stepping has to survive that and must not go on to the second callback. The
// pointer n is not used after the removal.
TEST_F(Actions, CallbackMayStopOrDestroyItsOwnNode) {
    Node* n = node();
    int after = 0;
    n->runAction(
        act::sequence({act::call([n] { n->removeFromParent(); }), act::call([&] { ++after; })}));
    frames(3);
    EXPECT_EQ(after, 0);
    Node* m = node();
    m->runAction(
        act::sequence({act::call([m] { m->stopAllActions(); }), act::call([&] { ++after; })}));
    frames(3);
    EXPECT_EQ(after, 0);
}

TEST_F(Actions, RepeatForeverKeepsTimeAcrossRounds) {
    Node* n = node();
    int calls = 0;
    n->runAction(
        act::repeatForever(act::sequence({act::delay(0.5f), act::call([&] { ++calls; })})));
    frames(30);
    EXPECT_EQ(calls, 1);
    // Ten rounds of 30 frames end at frame 300. Losing one frame per round would leave only nine
    // calls by then.
    frames(30 * 9);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(n->runningActionCount(), 1u);
}

TEST_F(Actions, RepeatRunsTheInnerActionAGivenNumberOfTimes) {
    Node* n = node();
    // Each round turns 90 degrees from where the last one ended, so three rounds of 30 frames give
    // 270. The extra 30 frames show that no fourth round follows.
    n->runAction(act::repeat(act::rotateBy(0.5f, 90), 3));
    frames(90);
    EXPECT_NEAR(n->rotation(), 270, 1e-3);
    frames(30);
    EXPECT_NEAR(n->rotation(), 270, 1e-3);
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(Actions, EasedMoveFollowsTheCurve) {
    Node* n = node();
    n->runAction(act::easeOut(act::moveTo(1, {100, 0}), 2));
    Node* b = node();
    b->runAction(act::bounceOut(act::moveTo(1, {100, 0})));
    frames(15);
    EXPECT_NEAR(n->position().x, 50, 1e-3);  // sqrt(0.25)
    // At 0.25 the bounce is in its first piece: 7.5625 times 0.0625 is about 0.473, so x is near
    // 47.3.
    EXPECT_NEAR(b->position().x, 100 * Eased::apply(Eased::Curve::BounceOut, 1, 0.25f), 1e-3);
    frames(45);
    EXPECT_EQ(n->position(), Vec2(100, 0));
    EXPECT_NEAR(b->position().x, 100, 1e-3);
}

TEST_F(Actions, EasedSequencePlaysItsSteps) {
    Node* n = node();
    int calls = 0;
    // A rate of 1 leaves time unchanged, so frame 30 is the middle of the sequence. The callback
    // inside must run once, although the easing drives the sequence by a fraction of its length.
    n->runAction(
        act::easeOut(act::sequence({act::moveTo(0.5f, {100, 0}), act::call([&] { ++calls; }),
                                    act::moveTo(0.5f, {100, 100})}),
                     1));
    frames(30);
    expectNear(n->position(), {100, 0});
    EXPECT_EQ(calls, 1);
    frames(30);
    EXPECT_EQ(n->position(), Vec2(100, 100));
    EXPECT_EQ(calls, 1);
}

// The first half turns from 0 to 90 degrees, where the cosine and so the width is 0. The second
// starts at 270, where it is 0 too, and ends at 360 with full width, so the two join without a
// jump.
TEST_F(Actions, OrbitFlipSquashesByTheCosineOfTheAngle) {
    Node* n = node();
    n->runAction(act::sequence(
        {act::orbitFlip(0.5f, 1, 0, 0, 90, 0, 0), act::orbitFlip(0.5f, 1, 0, 270, 90, 0, 0)}));
    frames(10);  // 30 degrees
    EXPECT_NEAR(n->orbitSquash(), std::cos(30 * M_PI / 180), 1e-4);
    frames(20);
    EXPECT_NEAR(n->orbitSquash(), 0, 1e-4);
    frames(30);
    EXPECT_NEAR(n->orbitSquash(), 1, 1e-4);
}

TEST_F(Actions, AnimateShowsEachFrameForItsDelayAndStaysOnTheLast) {
    Sprite* s = Sprite::create("start.png");
    scene->addChild(s);
    FrameAnimation a;
    a.files = {"f1.png", "f2.png", "f3.png"};
    a.delayPerFrame = 0.1f;  // 6 frames each
    a.loops = 2;
    s->runAction(act::animate(a));
    // The checks fall on frames 1, 6, 12, 18, 30 and 60. An image changes on the frame that
    // reaches its time, so frame 6 already shows f2.png. Frame 18 begins the second loop, which
    // ends at frame 36 and leaves f3.png up.
    const struct {
        int frames;
        const char* shown;
    } steps[] = {{1, "f1.png"}, {5, "f2.png"},  {6, "f3.png"},
                 {6, "f1.png"}, {12, "f3.png"}, {30, "f3.png"}};
    for (const auto& step : steps) {
        frames(step.frames);
        EXPECT_EQ(s->imageName(), step.shown);
    }
    EXPECT_EQ(s->runningActionCount(), 0u);
}

TEST_F(Actions, AnimateCanRestoreTheOriginalImage) {
    Sprite* s = Sprite::create("start.png");
    scene->addChild(s);
    FrameAnimation a;
    a.files = {"f1.png", "f2.png"};
    a.delayPerFrame = 0.05f;
    a.restoreOriginalFrame = true;
    s->runAction(act::animate(a));
    // Each image lasts 3 frames. Frame 2 is within the first, and at frame 6 both are done and the
    // original returns.
    frames(2);
    EXPECT_EQ(s->imageName(), "f1.png");
    frames(4);
    EXPECT_EQ(s->imageName(), "start.png");
}

TEST_F(Actions, ActionsOfANodeOutsideTheRunningTreeWait) {
    // No parent holds the node yet, so the RefPtr keeps it alive. The frames before it is added do
    // not count: 30 frames after that the move is only half done.
    RefPtr<Node> n(Node::create());
    n->runAction(act::moveTo(1, {60, 0}));
    frames(30);
    EXPECT_EQ(n->position(), Vec2(0, 0));
    scene->addChild(n.get());
    frames(30);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
}

// The timer fires in frame 30, and x is still 0 after it; a step in the same frame would make it
// 1. The move then takes frames 31 to 90.
TEST_F(Actions, ActionStartedByATimerTakesItsFirstStepNextFrame) {
    Node* n = node();
    n->scheduleOnce("go", 0.5f, [n](float) { n->runAction(act::moveTo(1, {60, 0})); });
    frames(30);
    EXPECT_EQ(n->position(), Vec2(0, 0));
    frames(30);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    frames(30);
    EXPECT_EQ(n->position(), Vec2(60, 0));
}

TEST_F(Actions, TaggedActionsCanBeFoundAndStopped) {
    Node* n = node();
    Action* a = n->runAction(act::moveTo(1, {60, 0}));
    a->setTag(7);
    EXPECT_EQ(n->actionByTag(7), a);
    // The action may be destroyed by this call, so a is not used after it.
    n->stopActionByTag(7);
    EXPECT_EQ(n->actionByTag(7), nullptr);
    EXPECT_EQ(n->runningActionCount(), 0u);
}

}  // namespace
}  // namespace engine::test
