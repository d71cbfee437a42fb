// Entry animations: the six kinds of Entry_Action and the two-way slide-in.
#include "app/EntryAction.h"
#include "app/Screen.h"
#include "game/ScreenFixture.h"

namespace {

using engine::Vec2;

// The smallest screen that can hold a sprite: init() does nothing beyond the common prologue and
// passes on its result.
class Stage : public app::Screen<Stage, "Stage"> {
  public:
    bool init() override { return prologue(); }
};

class EntryActionTest : public ScreenFixture {
  protected:
    // The position is set before an animation starts, because the place where the sprite stands at
    // that moment is the one it must come back to.
    engine::Sprite* sprite(Vec2 at) {
        auto* s = engine::Sprite::create("CS_Btn_Next.png");
        s->setPosition(at);
        stage_->addChild(s);
        return s;
    }
    void SetUp() override {
        ScreenFixture::SetUp();
        stage_ = show<Stage>();
    }
    // The animations are measured in design units, whatever the surface's pixels.
    static constexpr engine::Size kSurfaces[] = {{1024, 768}, {2048, 1536}, {800, 600}};
    // Changes the surface alone and leaves the design resolution as it was, so the expected
    // offsets stay the same for all three sizes.
    static void useSurface(engine::Size pixels) {
        engine::Director::instance().setSurfaceSize(pixels);
    }
    // One step of exactly `dt` seconds, to land on the ends of the 0.03 s moves.
    void step(double dt) { engine::Director::instance().stepFrame(dt); }
    Stage* stage_ = nullptr;
};

TEST_F(EntryActionTest, KindsZeroToThreeStartAwayAndBounceBack) {
    struct Case {
        int kind;
        Vec2 away;
    };
    // The result is 1024, not the window's height of 768: the vertical kinds travel as far as the
    // horizontal ones. From y = 200, kind 0 starts at 1224 and kind 1 at -824.
    const float lift = 768.0f * 1024 / 768;
    const Case cases[] = {{0, {0, lift}}, {1, {0, -lift}}, {2, {-1024, 0}}, {3, {1024, 0}}};
    for (engine::Size surface : kSurfaces)
        for (const Case& c : cases) {
            useSurface(surface);
            auto* s = sprite({300, 200});
            Entry_Action::EntryAction(s, 1.0f, 0.5f, c.kind);
            EXPECT_NEAR(s->position().x, 300 + c.away.x, 0.01) << c.kind;
            EXPECT_NEAR(s->position().y, 200 + c.away.y, 0.01) << c.kind;
            // At 0.45 s the delay of 0.5 s still holds the sprite away. A further 1.2 s reach 1.65
            // s, past the end at 0.5 + 1.0.
            advance(0.45);
            EXPECT_NEAR(s->position().x, 300 + c.away.x, 0.01) << "still waiting " << c.kind;
            EXPECT_NEAR(s->position().y, 200 + c.away.y, 0.01) << "still waiting " << c.kind;
            advance(1.2);
            EXPECT_EQ(s->position(), Vec2(300, 200)) << c.kind;
        }
}

TEST_F(EntryActionTest, ZeroDurationPutsTheSpriteBackRightAfterTheDelay) {
    auto* s = sprite({300, 200});
    Entry_Action::EntryAction(s, 0, 0.25f, Entry_Action::FromLeft);
    // The checks at 0.2 s and 0.3 s lie on either side of the 0.25 s delay.
    advance(0.2);
    EXPECT_NEAR(s->position().x, 300 - 1024, 0.01);
    advance(0.1);
    EXPECT_EQ(s->position(), Vec2(300, 200));
}

TEST_F(EntryActionTest, PulseScalesDownAndBackToTheMeanScale) {
    useSurface({2048, 1536});
    auto* s = sprite({300, 200});
    Entry_Action::EntryAction(s, 0.5f, 0.2f, Entry_Action::Pulse);
    // The delay of 0.2 s plus one duration of 0.5 s is the lowest point of the pulse. Growing back
    // takes the same time again, so it ends at 1.2 s, before the check at 1.3 s.
    advance(0.7);
    EXPECT_NEAR(s->scale(), 0.8f, 0.01);
    advance(0.6);
    EXPECT_NEAR(s->scale(), 1.0f, 1e-5);
    EXPECT_EQ(s->position(), Vec2(300, 200));
}

TEST_F(EntryActionTest, ShakeVisitsItsSixteenOffsetsAndEndsInPlace) {
    // a = W / 768 and b = H / 1024 in a 1024 x 768 window.
    const float a = 1024.0f / 768, b = 768.0f / 1024;
    // Each entry is measured from the starting point, not from the entry before. The last is zero,
    // which brings the sprite home after 16 * 0.03 = 0.48 s.
    const Vec2 offsets[] = {
        {3 * a, 3 * b}, {0, -4 * b},    {-5 * a, 0},    {3 * a, b},  {3 * a, 3 * b}, {0, -5 * b},
        {-5 * a, 0},    {3 * a, 3 * b}, {0, -4 * b},    {-5 * a, 0}, {3 * a, 3 * b}, {3 * a, 3 * b},
        {0, -4 * b},    {-5 * a, 0},    {3 * a, 3 * b}, {0, 0},
    };
    for (engine::Size surface : kSurfaces) {
        useSurface(surface);
        auto* s = sprite({524.97f, 255});
        Entry_Action::EntryAction(s, 0, 0.5f, Entry_Action::Shake);
        // This step uses up the delay exactly, with no time left over for the first move. Each
        // 0.03 s step below then lands on the end of one move.
        step(0.5);
        EXPECT_EQ(s->position(), Vec2(524.97f, 255));
        for (int i = 0; i < 16; ++i) {
            step(0.03);
            EXPECT_NEAR(s->position().x, 524.97f + offsets[i].x, 1e-3)
                << "move " << i + 1 << " at " << surface.width << " px";
            EXPECT_NEAR(s->position().y, 255 + offsets[i].y, 1e-3)
                << "move " << i + 1 << " at " << surface.width << " px";
        }
        EXPECT_EQ(s->runningActionCount(), 0u);
        EXPECT_EQ(s->position(), Vec2(524.97f, 255));
    }
}

TEST_F(EntryActionTest, ShakeEndsExactlyInPlaceOnOrdinaryFrames) {
    // These starts do not all have exact float values, so a return made by adding and taking away
    // offsets could be off by a rounding error. The exact comparison below allows none.
    for (Vec2 start : {Vec2{524.97f, 255}, Vec2{0.1f, 767.9f}, Vec2{-33.3f, 1e4f}}) {
        auto* s = sprite(start);
        // The duration of 3 s plays no part in a shake: it is over after the delay and its sixteen
        // fixed moves, 0.98 s in all.
        Entry_Action::EntryAction(s, 3.0f, 0.5f, Entry_Action::Shake);
        advance(0.5 + 0.48 + 0.05);
        EXPECT_EQ(s->runningActionCount(), 0u);
        EXPECT_EQ(s->position(), start);
    }
}

TEST_F(EntryActionTest, KindsOutsideZeroToFiveDoNothing) {
    // -1 and 6 are the nearest values outside the valid range. The sprite must neither jump to a
    // starting place nor be given an action.
    for (int kind : {-1, 6, 42}) {
        auto* s = sprite({300, 200});
        Entry_Action::EntryAction(s, 1, 0, kind);
        EXPECT_EQ(s->runningActionCount(), 0u) << kind;
        EXPECT_EQ(s->position(), Vec2(300, 200)) << kind;
    }
    Entry_Action::EntryAction(nullptr, 1, 0, 0);  // no sprite: nothing to animate
}

TEST_F(EntryActionTest, SlideInComesFromEitherSide) {
    for (bool fromLeft : {true, false}) {
        auto* s = sprite({875, 384});
        app::slideIn(s, 1.0f, 0.5f, fromLeft, 1.0f);
        // The distance is 500 at scale 1, so from x = 875 the sprite starts at 375 or 1375, while
        // y is untouched.
        EXPECT_NEAR(s->position().x, fromLeft ? 375 : 1375, 0.01);
        EXPECT_NEAR(s->position().y, 384, 0.01);
        advance(0.45);
        EXPECT_NEAR(s->position().x, fromLeft ? 375 : 1375, 0.01);
        advance(1.1);
        EXPECT_EQ(s->position(), Vec2(875, 384));
    }
}

TEST_F(EntryActionTest, SlideInDistanceFollowsTheHorizontalScale) {
    auto* s = sprite({100, 50});
    // The last argument multiplies the distance: 500 * 2 = 1000 to the left. The sprite is moved
    // there during the call itself, so no frame has to pass before the check.
    app::slideIn(s, 1.0f, 0, true, 2.0f);
    EXPECT_NEAR(s->position().x, 100 - 1000, 0.01);
}

}  // namespace
