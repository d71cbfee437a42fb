/*
 * Drives the Director through scene changes, transitions, pausing, stepping and reset, and checks
 * both what reaches a screen layer and what is traced. The fixture starts each test with a screen
 * named First already running and an empty event log. Scene changes are only requested by
 * replaceScene and take effect in a stepped frame, so the tests call frames() before they look for
 * the new scene. The screens are held by raw pointers, which are good only while the scene that
 * owns them lives.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/core/Listeners.h"
#include "engine/scene/Layer.h"
#include "tests/engine/EngineFixture.h"

namespace engine::test {
namespace {

// A screen layer that counts what reaches it.
class Screen : public Layer {
  public:
    // Builds a scene whose one child is a Screen with touch, key and timer counters attached.
    // After autorelease the scene's reference is what keeps the layer alive, so the pointer given
    // through out must not be used once that scene is destroyed.
    static Scene* sceneWith(const char* name, Screen** out = nullptr) {
        Scene* s = Scene::create();
        auto* layer = new Screen();
        layer->name_ = name;
        layer->init();
        layer->autorelease();
        s->addChild(layer);
        SingleTouchListener* l = SingleTouchListener::create();
        // Returning true claims the touch, so it stays active until it ends or is cancelled. Only
        // begins are counted.
        l->began = [layer](Touch*, Event*) {
            ++layer->touches;
            return true;
        };
        Director::instance().events().addWithSceneGraphPriority(l, layer);
        KeyListener* k = KeyListener::create();
        k->released = [layer](int, Event*) { ++layer->keys; };
        Director::instance().events().addWithSceneGraphPriority(k, layer);
        // An interval of 0 fires once per stepped frame, which lets ticks serve as a frame count
        // for this screen.
        layer->schedule("tick", 0, [layer](float) { ++layer->ticks; });
        if (out) *out = layer;
        return s;
    }
    // This is the name that shows up in the trace, as in "scene":"Second".
    const char* screenClass() const override { return name_; }
    int touches = 0, keys = 0, ticks = 0;

  private:
    const char* name_ = "";
};

class Scenes : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        setTraceSink([this](std::string_view ev, const nlohmann::json& f) {
            events.push_back(std::string(ev) + " " + f.dump());
        });
        // The swap needs one frame to happen. Clearing the log afterwards keeps First's own events
        // out of the tests.
        director().replaceScene(Screen::sceneWith("First", &first));
        frames(1);
        events.clear();
    }
    void TearDown() override {
        // The sink captures this, so it is taken away before the fixture goes, and before the base
        // class resets the director.
        setTraceSink({});
        EngineTest::TearDown();
    }
    std::vector<std::string> events;
    Screen* first = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(Scenes, ReplaceTakesEffectAtTheStartOfTheNextFrame) {
    Screen* second = nullptr;
    director().replaceScene(Screen::sceneWith("Second", &second));
    // The request is traced at once, yet First stays the running scene until a frame is stepped.
    EXPECT_EQ(director().runningScene()->screenLayer(), first);
    EXPECT_EQ(events, Events{R"(replace {"duration":0.0,"scene":"Second","transition":"none"})"});
    frames(1);
    EXPECT_EQ(director().runningScene()->screenLayer(), second);
    // The frame that installs the scene also runs its timers, so the count is already 1.
    EXPECT_EQ(second->ticks, 1);
    EXPECT_EQ(events.back(), R"(scene {"name":"Second"})");
}

TEST_F(Scenes, TransitionBlocksInputAndTheOldSceneAtOnce) {
    const int ticksBefore = first->ticks;
    Screen* second = nullptr;
    director().replaceScene(Screen::sceneWith("Second", &second), TransitionKind::Fade, 0.5f);
    EXPECT_EQ(events.back(), R"(replace {"duration":0.5,"scene":"Second","transition":"fade"})");
    // No frame has been stepped yet, so this shows that input is blocked from the call itself and
    // not from the transition's first frame.
    tap({10, 10});
    director().keyReleased(6);
    EXPECT_EQ(first->touches + first->keys, 0);
    frames(1);
    ASSERT_TRUE(director().inTransition());
    EXPECT_EQ(director().transitionKind(), TransitionKind::Fade);
    EXPECT_EQ(director().outgoingScene()->screenLayer(), first);
    EXPECT_EQ(director().incomingScene()->screenLayer(), second);
    EXPECT_EQ(director().runningScene()->screenLayer(), first);
    // At 1/60 s a frame, 0.5 s takes 30 frames. With the one above this makes 29, one short of the
    // end.
    frames(28);
    EXPECT_NEAR(director().transitionProgress(), 29.0f / 30, 1e-4);
    tap({10, 10});
    EXPECT_EQ(second->touches + first->touches, 0);
    EXPECT_EQ(first->ticks, ticksBefore);  // the old scene's timers stopped at the call
    EXPECT_EQ(second->ticks, 29);          // the new one's run from the transition's start
    frames(1);
    EXPECT_FALSE(director().inTransition());
    EXPECT_EQ(director().runningScene()->screenLayer(), second);
    EXPECT_EQ(events.back(), R"(scene {"name":"Second"})");
    tap({10, 10});
    director().keyReleased(6);
    EXPECT_EQ(second->touches, 1);
    EXPECT_EQ(second->keys, 1);
}

TEST_F(Scenes, RoundFadeIsTracedByName) {
    director().replaceScene(Scene::create(), TransitionKind::RoundFade, 1);
    EXPECT_EQ(events,
              Events{R"(replace {"duration":1.0,"scene":"Scene","transition":"round-fade"})"});
    // 60 frames of 1/60 s cover the whole second, so the transition is over.
    frames(60);
    EXPECT_FALSE(director().inTransition());
    EXPECT_EQ(events.size(), 1u);  // a plain scene is no screen
}

TEST_F(Scenes, OldSceneIsDestroyedWhenTheTransitionEnds) {
    struct Watched : Node {
        // The destructor writes through this pointer, so it must be set before the node can be
        // destroyed.
        bool* gone;
        ~Watched() override { *gone = true; }
    };
    bool gone = false;
    auto* w = new Watched();
    w->gone = &gone;
    w->autorelease();
    first->addChild(w);
    director().replaceScene(Screen::sceneWith("Second"), TransitionKind::Fade, 0.1f);
    // 0.1 s is 6 frames: after 5 the old scene must still exist, and the sixth ends the transition
    // and destroys it.
    frames(5);
    EXPECT_FALSE(gone);  // still drawn while it fades out
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(director().scheduler().timerCount(), 1u);  // only the new screen's tick
}

TEST_F(Scenes, ReplacingASceneByItselfKeepsItRunning) {
    // Replacing a scene by itself must neither start the transition nor stop the screen's timers
    // and input, although a fade is asked for.
    director().replaceScene(director().runningScene(), TransitionKind::Fade, 0.5f);
    frames(1);
    EXPECT_FALSE(director().inTransition());
    EXPECT_TRUE(first->isRunning());
    const int ticks = first->ticks;
    frames(1);
    EXPECT_EQ(first->ticks, ticks + 1);
    tap({1, 1});
    EXPECT_EQ(first->touches, 1);
}

TEST_F(Scenes, ClaimedTouchIsCancelledByASceneChange) {
    // This touch begins and ends, so it leaves nothing active and only finger 3 is counted below.
    tap({1, 1});
    touch(TouchPhase::Began, {5, 5}, 3);
    EXPECT_EQ(director().events().activeTouches(), 1u);
    director().replaceScene(Screen::sceneWith("Second"));
    frames(1);
    EXPECT_EQ(director().events().activeTouches(), 0u);
    touch(TouchPhase::Ended, {5, 5}, 3);  // the finger lifts on the new screen: nothing happens
}

TEST_F(Scenes, PauseStopsTimersAndActionsButNotInput) {
    Node* n = Node::create();
    first->addChild(n);
    n->runAction(act::moveTo(1, {60, 0}));
    const int ticks = first->ticks;
    director().pause();
    EXPECT_EQ(events.back(), R"(engine {"op":"pause"})");
    // Frames are still stepped while paused, but timers and actions don't advance.
    frames(30);
    EXPECT_EQ(first->ticks, ticks);
    EXPECT_EQ(n->position(), Vec2(0, 0));
    tap({10, 10});
    EXPECT_EQ(first->touches, 1);
    director().resume();
    EXPECT_EQ(events.back(), R"(engine {"op":"resume"})");
    // The action covers 60 units in 1 s, so 30 frames bring it to x = 30. The 30 paused frames add
    // nothing.
    frames(30);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    EXPECT_EQ(first->ticks, ticks + 30);
}

TEST_F(Scenes, ClockStepsExactFrames) {
    const double start = director().time();
    const uint64_t count = director().frameCount();
    frames(60);
    // Adding 1/60 sixty times may leave a rounding error, so the time gets a tolerance while the
    // frame count must be exact.
    EXPECT_NEAR(director().time() - start, 1.0, 1e-9);
    EXPECT_EQ(director().frameCount() - count, 60u);
    EXPECT_DOUBLE_EQ(director().frameInterval(), 1.0 / 60);
}

TEST_F(Scenes, AutoreleasedObjectsGoAtTheEndOfTheFrame) {
    Node* loose = Node::create();
    // The extra reference outlives the pool's release at the end of the frame, leaving exactly
    // one, which the test gives back itself.
    loose->retain();
    frames(1);
    EXPECT_EQ(loose->referenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::pending(), 0u);
    loose->release();
}

TEST_F(Scenes, ResetEndsEverything) {
    // Three frames into a 60-frame fade both scenes are alive, so the reset has to drop the timers
    // and listeners of both.
    director().replaceScene(Screen::sceneWith("Second"), TransitionKind::Fade, 1);
    frames(3);
    director().reset();
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_FALSE(director().inTransition());
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
    EXPECT_EQ(director().events().listenerCount(), 0u);
    EXPECT_EQ(AutoreleasePool::pending(), 0u);
}

}  // namespace
}  // namespace engine::test
