// Mouse to fingers, the pinch modifier, keys and the background/foreground moments.
#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/InputMapping.h"

namespace desktop {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// Checks how mouse, modifier-key and window events turn into touch events, key codes and
// background changes. The touch tests drive a TouchEmulator and compare the events it returns,
// phase and fingers in order, through expectEvent. Finger 0 follows the mouse and finger 1 is its
// mirror through the window centre, so the expected positions follow from the surface size. The
// tracker test sends window events through SDL's queue to a ForegroundTracker and compares the
// change reported for each.
struct Finger {
    int id;
    float x, y;
};

void expectEvent(const TouchEvent& e, TouchPhase phase, std::vector<Finger> fingers) {
    EXPECT_EQ(e.phase, phase);
    // Stops this helper before the loop could index past a shorter list; an ASSERT returns from
    // the helper only, so the calling test goes on.
    ASSERT_EQ(e.points.size(), fingers.size());
    for (size_t i = 0; i < fingers.size(); ++i) {
        EXPECT_EQ(e.points[i].id, fingers[i].id);
        EXPECT_FLOAT_EQ(e.points[i].pixels.x, fingers[i].x);
        EXPECT_FLOAT_EQ(e.points[i].pixels.y, fingers[i].y);
    }
}

class TouchEmulatorTest : public ::testing::Test {
  protected:
    // 101 x 81 pixels: the centre is (50, 40), so the mirror of (x, y) is (100 - x, 80 - y).
    void SetUp() override { touch.setSurfaceSize({101, 81}); }
    // GoogleTest builds a new fixture for each test, so no finger or modifier state carries over.
    TouchEmulator touch;
};

TEST_F(TouchEmulatorTest, TheMouseIsOneFingerWhileTheButtonIsHeld) {
    EXPECT_TRUE(touch.mouseMove({5, 5}).empty());  // hovering touches nothing
    auto began = touch.mouseDown({10, 20});
    ASSERT_EQ(began.size(), 1u);
    expectEvent(began[0], TouchPhase::Began, {{0, 10, 20}});
    auto moved = touch.mouseMove({12, 22});
    ASSERT_EQ(moved.size(), 1u);
    expectEvent(moved[0], TouchPhase::Moved, {{0, 12, 22}});
    EXPECT_TRUE(touch.mouseMove({12, 22}).empty());  // no move without a change
    // Releasing at the last known position gives Ended alone; a release anywhere else gives a
    // Moved before it.
    auto ended = touch.mouseUp({12, 22});
    ASSERT_EQ(ended.size(), 1u);
    expectEvent(ended[0], TouchPhase::Ended, {{0, 12, 22}});
    EXPECT_FALSE(touch.fingerDown());
    EXPECT_TRUE(touch.mouseUp({12, 22}).empty());
}

TEST_F(TouchEmulatorTest, ReleasingElsewhereMovesThereFirst) {
    touch.mouseDown({10, 20});
    // Two events come out, so the game sees the finger arrive at (30, 40) before it lifts there.
    auto out = touch.mouseUp({30, 40});
    ASSERT_EQ(out.size(), 2u);
    expectEvent(out[0], TouchPhase::Moved, {{0, 30, 40}});
    expectEvent(out[1], TouchPhase::Ended, {{0, 30, 40}});
}

TEST_F(TouchEmulatorTest, FingersStayInsideTheWindow) {
    // Positions are clamped to 0..width-1 and 0..height-1: x -30 becomes 0 and y 500 becomes 80.
    auto out = touch.mouseDown({-30, 500});
    expectEvent(out[0], TouchPhase::Began, {{0, 0, 80}});
}

TEST_F(TouchEmulatorTest, WithTheModifierHeldASecondFingerMirrorsTheFirst) {
    EXPECT_TRUE(touch.setPinchHeld(true).empty());  // nothing until the button goes down
    auto began = touch.mouseDown({40, 30});
    ASSERT_EQ(began.size(), 1u);
    // Both fingers begin in one event, not two. The mirror of (40, 30) is (100 - 40, 80 - 30) =
    // (60, 50).
    expectEvent(began[0], TouchPhase::Began, {{0, 40, 30}, {1, 60, 50}});
    auto moved = touch.mouseMove({20, 10});
    expectEvent(moved[0], TouchPhase::Moved, {{0, 20, 10}, {1, 80, 70}});
    auto ended = touch.mouseUp({20, 10});
    expectEvent(ended[0], TouchPhase::Ended, {{0, 20, 10}, {1, 80, 70}});
}

TEST_F(TouchEmulatorTest, TheModifierAddsAndLiftsTheSecondFingerMidTouch) {
    touch.mouseDown({40, 30});
    auto added = touch.setPinchHeld(true);
    ASSERT_EQ(added.size(), 1u);
    // The event lists only the finger that changed; finger 0 is still down but is not repeated.
    expectEvent(added[0], TouchPhase::Began, {{1, 60, 50}});
    EXPECT_TRUE(touch.setPinchHeld(true).empty());  // Ctrl and Shift both down: still one
    auto lifted = touch.setPinchHeld(false);
    ASSERT_EQ(lifted.size(), 1u);
    expectEvent(lifted[0], TouchPhase::Ended, {{1, 60, 50}});
    // Finger 1 has already ended, so the release reports finger 0 alone.
    expectEvent(touch.mouseUp({40, 30})[0], TouchPhase::Ended, {{0, 40, 30}});
}

TEST_F(TouchEmulatorTest, CancelEndsEveryFingerAndForgetsThem) {
    touch.setPinchHeld(true);
    touch.mouseDown({40, 30});
    // One event covers both fingers. After it a move, a release or a second cancel gives nothing,
    // although the modifier was never let go.
    auto out = touch.cancel();
    ASSERT_EQ(out.size(), 1u);
    expectEvent(out[0], TouchPhase::Cancelled, {{0, 40, 30}, {1, 60, 50}});
    EXPECT_TRUE(touch.mouseMove({1, 1}).empty());
    EXPECT_TRUE(touch.mouseUp({1, 1}).empty());
    EXPECT_TRUE(touch.cancel().empty());
}

TEST_F(TouchEmulatorTest, AResizeMovesTheMirrorCentre) {
    // The centre is now (100, 50), so the mirror of the corner (0, 0) is the opposite corner (200,
    // 100), still inside the window.
    touch.setSurfaceSize({201, 101});
    touch.setPinchHeld(true);
    expectEvent(touch.mouseDown({0, 0})[0], TouchPhase::Began, {{0, 0, 0}, {1, 200, 100}});
}

TEST(GameKeys, EscapeAndBackspaceAreTheBackKey) {
    // The three back keys share one code, and a key without a meaning gives an empty optional
    // rather than some code.
    const std::pair<SDL_Keycode, std::optional<int>> cases[] = {
        {SDLK_ESCAPE, 6},       {SDLK_BACKSPACE, 6},      {SDLK_AC_BACK, 6},
        {SDLK_a, std::nullopt}, {SDLK_F12, std::nullopt}, {SDLK_RETURN, std::nullopt},
    };
    for (auto [key, code] : cases) EXPECT_EQ(gameKeyFor(key), code) << SDL_GetKeyName(key);
}

TEST(GameKeys, CtrlAndShiftArePinchModifiers) {
    for (SDL_Keycode k : {SDLK_LCTRL, SDLK_RCTRL, SDLK_LSHIFT, SDLK_RSHIFT})
        EXPECT_TRUE(isPinchModifier(k));
    for (SDL_Keycode k : {SDLK_LALT, SDLK_a, SDLK_ESCAPE}) EXPECT_FALSE(isPinchModifier(k));
}

// Each case's window events go through SDL's own queue, as the window runner receives them.
TEST(ForegroundTracker, ResumesWhenTheWindowIsShownAgain) {
    using C = ForegroundTracker::Change;
    // One window event and the change the tracker must report for it; None means the state did not
    // change.
    struct Step {
        Uint8 event;
        C expected;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // What counts as a return depends on how the window went away: being exposed is enough after a
    // minimise, but not after a mere loss of focus. A second event in the same direction reports
    // None, as when MINIMIZED follows FOCUS_LOST. Each case must end in the foreground, which is
    // checked after its last step.
    const Case cases[] = {
        {"minimised and restored without a window manager: no focus comes back",
         {{SDL_WINDOWEVENT_FOCUS_LOST, C::Background},
          {SDL_WINDOWEVENT_MINIMIZED, C::None},
          {SDL_WINDOWEVENT_RESTORED, C::Foreground},
          {SDL_WINDOWEVENT_EXPOSED, C::None}}},
        {"minimised, then only uncovered",
         {{SDL_WINDOWEVENT_MINIMIZED, C::Background}, {SDL_WINDOWEVENT_EXPOSED, C::Foreground}}},
        {"hidden and shown, then focused late",
         {{SDL_WINDOWEVENT_HIDDEN, C::Background},
          {SDL_WINDOWEVENT_SHOWN, C::Foreground},
          {SDL_WINDOWEVENT_FOCUS_GAINED, C::None}}},
        {"another window took the focus: uncovering is no return, the focus is",
         {{SDL_WINDOWEVENT_FOCUS_LOST, C::Background},
          {SDL_WINDOWEVENT_EXPOSED, C::None},
          {SDL_WINDOWEVENT_FOCUS_GAINED, C::Foreground},
          {SDL_WINDOWEVENT_FOCUS_GAINED, C::None}}},
        {"minimised to a maximised window",
         {{SDL_WINDOWEVENT_MINIMIZED, C::Background},
          {SDL_WINDOWEVENT_MINIMIZED, C::None},
          {SDL_WINDOWEVENT_MAXIMIZED, C::Foreground},
          {SDL_WINDOWEVENT_SIZE_CHANGED, C::None}}},
    };
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const Case& c : cases) {
        for (const Step& step : c.steps) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = step.event;
            // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
            // value on error.
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        // A new tracker for each case starts in the foreground, which is why the first step can
        // report Background.
        ForegroundTracker t;
        size_t i = 0;
        for (SDL_Event e; SDL_PollEvent(&e);) {
            // SDL may queue events of its own; skipping other types keeps i in step with the
            // case's list.
            if (e.type != SDL_WINDOWEVENT) continue;
            ASSERT_LT(i, c.steps.size()) << c.what;
            EXPECT_EQ(t.windowEvent(e.window.event), c.steps[i].expected)
                << c.what << ", event " << i;
            ++i;
        }
        // Fewer window events than steps would otherwise pass unnoticed, since the loop checks
        // only those that arrive.
        EXPECT_EQ(i, c.steps.size()) << c.what;
        EXPECT_FALSE(t.inBackground()) << c.what;
    }
    SDL_Quit();
}

}  // namespace
}  // namespace desktop
