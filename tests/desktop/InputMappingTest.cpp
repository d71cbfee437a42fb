// Mouse to fingers, the pinch modifier, keys and the background/foreground moments.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include "desktop/InputMapping.h"

namespace desktop {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// Checks how mouse, key and window changes turn into touch events, key codes and background or
// foreground changes. The touch tests feed one TouchEmulator a sequence of calls and compare the
// returned events, finger by finger, through expectEvent. Finger 0 follows the mouse and finger 1
// is its mirror through the window's centre. The remaining tests run tables of keys and of focus
// steps.
struct Finger {
    int id;
    float x, y;
};

// Compares the points in order, so finger 0 has to come before finger 1. The size is asserted
// first because a mismatch must leave the helper before the loop indexes past the shorter list;
// the calling test still goes on.
void expectEvent(const TouchEvent& e, TouchPhase phase, std::vector<Finger> fingers) {
    EXPECT_EQ(e.phase, phase);
    ASSERT_EQ(e.points.size(), fingers.size());
    for (size_t i = 0; i < fingers.size(); ++i) {
        EXPECT_EQ(e.points[i].id, fingers[i].id);
        EXPECT_FLOAT_EQ(e.points[i].pixels.x, fingers[i].x);
        EXPECT_FLOAT_EQ(e.points[i].pixels.y, fingers[i].y);
    }
}

// Each test gets a new emulator with no finger down and no modifier held.
class TouchEmulatorTest : public ::testing::Test {
  protected:
    // 101 x 81 pixels: the centre is (50, 40), so the mirror of (x, y) is (100 - x, 80 - y).
    void SetUp() override { touch.setSurfaceSize({101, 81}); }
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
    // The position equals that of the last event, so a repeated report from the mouse yields
    // nothing.
    EXPECT_TRUE(touch.mouseMove({12, 22}).empty());  // no move without a change
    auto ended = touch.mouseUp({12, 22});
    ASSERT_EQ(ended.size(), 1u);
    expectEvent(ended[0], TouchPhase::Ended, {{0, 12, 22}});
    EXPECT_FALSE(touch.fingerDown());
    // A release without a press yields no event, so an Ended never comes without its Began.
    EXPECT_TRUE(touch.mouseUp({12, 22}).empty());
}

// The press was at (10, 20) and the release at (30, 40), with no motion between. The emulator
// fills in a Moved so that the finger has already reached the place where it ends.
TEST_F(TouchEmulatorTest, ReleasingElsewhereMovesThereFirst) {
    touch.mouseDown({10, 20});
    auto out = touch.mouseUp({30, 40});
    ASSERT_EQ(out.size(), 2u);
    expectEvent(out[0], TouchPhase::Moved, {{0, 30, 40}});
    expectEvent(out[1], TouchPhase::Ended, {{0, 30, 40}});
}

TEST_F(TouchEmulatorTest, FingersStayInsideTheWindow) {
    // Each axis is clamped on its own to 0 up to size - 1: x goes from -30 to 0, and y from 500 to
    // 81 - 1 = 80.
    auto out = touch.mouseDown({-30, 500});
    expectEvent(out[0], TouchPhase::Began, {{0, 0, 80}});
}

TEST_F(TouchEmulatorTest, WithTheModifierHeldASecondFingerMirrorsTheFirst) {
    EXPECT_TRUE(touch.setPinchHeld(true).empty());  // nothing until the button goes down
    auto began = touch.mouseDown({40, 30});
    ASSERT_EQ(began.size(), 1u);
    // Both fingers travel in one event. The second is at (100 - 40, 80 - 30) = (60, 50).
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
    // Only the finger that changes is listed: finger 0 is already down and is not announced again.
    expectEvent(added[0], TouchPhase::Began, {{1, 60, 50}});
    EXPECT_TRUE(touch.setPinchHeld(true).empty());  // Ctrl and Shift both down: still one
    auto lifted = touch.setPinchHeld(false);
    ASSERT_EQ(lifted.size(), 1u);
    expectEvent(lifted[0], TouchPhase::Ended, {{1, 60, 50}});
    // With the mirror finger lifted, the release ends finger 0 alone.
    expectEvent(touch.mouseUp({40, 30})[0], TouchPhase::Ended, {{0, 40, 30}});
}

// Both fingers end in a single Cancelled event. The button is then taken as up, so later moves,
// the real release and a second cancel yield nothing, even though the modifier was never let go.
TEST_F(TouchEmulatorTest, CancelEndsEveryFingerAndForgetsThem) {
    touch.setPinchHeld(true);
    touch.mouseDown({40, 30});
    auto out = touch.cancel();
    ASSERT_EQ(out.size(), 1u);
    expectEvent(out[0], TouchPhase::Cancelled, {{0, 40, 30}, {1, 60, 50}});
    EXPECT_TRUE(touch.mouseMove({1, 1}).empty());
    EXPECT_TRUE(touch.mouseUp({1, 1}).empty());
    EXPECT_TRUE(touch.cancel().empty());
}

TEST_F(TouchEmulatorTest, AResizeMovesTheMirrorCentre) {
    touch.setSurfaceSize({201, 101});
    touch.setPinchHeld(true);
    // For 201 x 101 pixels the mirror is (200 - x, 100 - y), so the corner (0, 0) maps to the
    // opposite corner, the last pixel of each axis.
    expectEvent(touch.mouseDown({0, 0})[0], TouchPhase::Began, {{0, 0, 0}, {1, 200, 100}});
}

// The three back keys share one code, and a key without a mapping gives nullopt rather than a
// default code.
TEST(GameKeys, EscapeAndBackspaceAreTheBackKey) {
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

// The window counts as in the foreground only while it is focused and not minimised, and a change
// is reported only when that combined answer flips. The two flags are kept apart: after Unfocus
// and Minimise, Restore alone reports nothing, while a window minimised with its focus kept
// returns to the foreground on Restore.
TEST(ForegroundTracker, AnnouncesOnlyChanges) {
    using C = ForegroundTracker::Change;
    enum Op { Focus, Unfocus, Minimise, Restore };
    const std::pair<Op, C> steps[] = {
        {Focus, C::None},           // focused from the start
        {Unfocus, C::Background},   // another window took the focus
        {Minimise, C::None},        // already in the background
        {Restore, C::None},         // shown again but not focused yet
        {Focus, C::Foreground},     //
        {Minimise, C::Background},  // minimised while still focused
        {Minimise, C::None},        //
        {Restore, C::Foreground},   //
        {Unfocus, C::Background},   //
        {Unfocus, C::None},         //
    };
    ForegroundTracker t;
    int i = 0;
    for (auto [op, expected] : steps) {
        C got = op == Focus      ? t.setFocused(true)
                : op == Unfocus  ? t.setFocused(false)
                : op == Minimise ? t.setMinimised(true)
                                 : t.setMinimised(false);
        EXPECT_EQ(got, expected) << "step " << i++;
    }
    // The last steps took the focus away, so the state must agree with the last change announced.
    EXPECT_TRUE(t.inBackground());
}

}  // namespace
}  // namespace desktop
