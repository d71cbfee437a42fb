/*
 * Checks when timers fire, counted in frames of 1/60 s, and how they react to pausing, replacing,
 * unscheduling and the death of their node or scene. Each test hangs nodes under the running
 * scene, lets callbacks raise local counters and steps the engine. Where the exact moment matters,
 * callFrames turns a counter's growth into a list of frame numbers.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "tests/engine/EngineFixture.h"

namespace engine::test {
namespace {

class Timers : public EngineTest {
  protected:
    Node* node() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Runs `count` frames and returns the frame numbers (1-based) on which `calls` grew.
    static std::vector<int> callFrames(const int& calls, int count) {
        std::vector<int> at;
        for (int f = 1; f <= count; ++f) {
            const int before = calls;
            frames(1);
            // Adds the frame once per call, so two calls in one frame would appear twice in the
            // list.
            for (int i = before; i < calls; ++i) at.push_back(f);
        }
        return at;
    }
};

using Frames = std::vector<int>;

TEST_F(Timers, OnceAfterADelay) {
    struct Case {
        float delay;
        // Delays in seconds against frames: 0.5 s is frame 30, and a delay of 0 still waits for
        // the next frame.
        Frames expected;
    } cases[] = {{1, {60}}, {0.5f, {30}}, {1.5f, {90}}, {0, {1}}, {0.1f, {6}}};
    for (const Case& c : cases) {
        int calls = 0;
        // The callback refers to this round's counter, which is sound because the one-shot has
        // fired by frame 90 at the latest, within the 120 frames run.
        node()->scheduleOnce("once", c.delay, [&](float) { ++calls; });
        EXPECT_EQ(callFrames(calls, 120), c.expected) << c.delay;
    }
}

TEST_F(Timers, IntervalFirstCallOneIntervalAfterScheduling) {
    int calls = 0;
    node()->schedule("blink", 0.5f, [&](float) { ++calls; });
    EXPECT_EQ(callFrames(calls, 100), (Frames{30, 60, 90}));
}

TEST_F(Timers, LongRunsDoNotDrift) {
    int calls = 0;
    node()->schedule("blink", 3, [&](float) { ++calls; });
    // 3 s is 180 frames, so the hundredth call is due on the very last frame; a drift of one frame
    // late would leave 99.
    frames(180 * 100);
    EXPECT_EQ(calls, 100);
}

TEST_F(Timers, EveryFrameAndUpdate) {
    struct Counter : Node {
        int updates = 0;
        void update(float dt) override {
            ++updates;
            EXPECT_NEAR(dt, 1.0f / 60, 1e-6);
        }
    };
    auto* counter = new Counter();
    counter->autorelease();
    scene->addChild(counter);
    counter->scheduleUpdate();
    frames(5);
    EXPECT_EQ(counter->updates, 5);
    counter->unscheduleUpdate();
    frames(5);
    EXPECT_EQ(counter->updates, 5);
}

TEST_F(Timers, SameKeyReplacesTheTimer) {
    Node* n = node();
    int first = 0, second = 0;
    n->scheduleOnce("enable", 2, [&](float) { ++first; });
    frames(60);
    n->scheduleOnce("enable", 2, [&](float) { ++second; });
    // The replacement counts its 2 s from its own scheduling. The first timer would have fired on
    // frame 60 of this stretch.
    EXPECT_EQ(callFrames(second, 150), Frames{120});
    EXPECT_EQ(first, 0);
}

TEST_F(Timers, UnscheduleAndPausePerTarget) {
    Node* a = node();
    Node* b = node();
    int ca = 0, cb = 0;
    a->schedule("t", 0, [&](float) { ++ca; });
    b->schedule("t", 0, [&](float) { ++cb; });
    frames(2);
    a->pauseTimersAndActions();
    frames(3);
    EXPECT_EQ(ca, 2);
    EXPECT_EQ(cb, 5);
    a->resumeTimersAndActions();
    // Keys belong to their target: removing b's "t" leaves the one of a running.
    b->unschedule("t");
    EXPECT_FALSE(b->isScheduled("t"));
    frames(1);
    EXPECT_EQ(ca, 3);
    EXPECT_EQ(cb, 5);
}

TEST_F(Timers, APausedNodeKeepsNewTimersAndActionsWaiting) {
    Node* n = node();
    n->pauseTimersAndActions();
    int calls = 0;
    n->schedule("t", 0, [&](float) { ++calls; });
    n->runAction(act::moveTo(1, {60, 0}));
    frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n->position(), Vec2(0, 0));
    n->resumeTimersAndActions();
    frames(1);
    EXPECT_EQ(calls, 1);
    // 60 units in 1 s is one unit a frame; the ten paused frames add nothing to the movement.
    EXPECT_NEAR(n->position().x, 1, 1e-4);
}

TEST_F(Timers, ScheduledDuringATickWaitsForTheNext) {
    Node* n = node();
    int inner = 0;
    n->scheduleOnce("outer", 0, [&](float) { n->schedule("inner", 0, [&](float) { ++inner; }); });
    frames(1);
    EXPECT_EQ(inner, 0);
    frames(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(Timers, CallbacksMayUnscheduleThemselvesAndOthers) {
    Node* n = node();
    int self = 0, other = 0, calls = 0;
    // Runs before "other" in the same tick, so "other" is removed before its first call.
    n->schedule("self", 0, [&](float) {
        ++self;
        n->unschedule("self");
        n->unschedule("other");
    });
    n->schedule("other", 0, [&](float) { ++other; });
    n->schedule("rescheduler", 0, [&](float) {
        ++calls;
        n->scheduleOnce("rescheduler", 1, [&](float) { ++calls; });
    });
    frames(120);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);
    // The calls come on frames 1 and 61.
    EXPECT_EQ(calls, 2);  // once every frame, then replaced by itself with a 1 s one-shot
}

TEST_F(Timers, CallbackMayDestroyItsNode) {
    Node* n = node();
    int later = 0;
    n->schedule("a", 0, [n](float) { n->removeFromParent(); });
    n->schedule("b", 0, [&](float) { ++later; });
    // The removal happens in the middle of a tick, and "b" must not run even in that same frame.
    frames(3);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
}

TEST_F(Timers, TimersDieWithTheirScene) {
    int calls = 0;
    node()->scheduleOnce("late", 1, [&](float) { ++calls; });
    Scene* next = Scene::create();
    director().replaceScene(next);
    // Twice the delay of the timer, so it would have fired had it outlived the old scene.
    frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
}

TEST_F(Timers, PausedDirectorStopsTimers) {
    int calls = 0;
    node()->schedule("t", 0, [&](float) { ++calls; });
    director().pause();
    frames(10);
    EXPECT_EQ(calls, 0);
    director().resume();
    frames(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::test
