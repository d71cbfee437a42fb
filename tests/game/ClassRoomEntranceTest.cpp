// The classroom entrance: layout, the arrow's pulse, the open entrance rectangle (borders,
// just inside, a touch that ends outside), another window size.
#include "game/ScreenFixture.h"
#include "levels/school/ClassRoomEntrance.h"

namespace {

using engine::Vec2;

class ClassRoomEntranceTest : public ScreenFixture {
  protected:
    ClassRoomEntrance* opened() {
        auto* e = show<ClassRoomEntrance>();
        frames(1);
        mark();
        return e;
    }
};

TEST_F(ClassRoomEntranceTest, Layout) {
    auto* e = show<ClassRoomEntrance>();
    EXPECT_EQ(e->entranceBackground->imageName(), "ClassView_Bg.png");
    EXPECT_EQ(e->entranceBackground->position(), Vec2(512, 384));
    EXPECT_EQ(e->entranceArrow->imageName(), "arrow.png");
    EXPECT_EQ(e->entranceArrow->position(), Vec2(552, 580));
    EXPECT_EQ(e->entranceArrow->localZOrder(), 0);
    ASSERT_NE(e->homeButton, nullptr);
    EXPECT_EQ(e->homeButton->imageName(), "WV_Button_level_screen.png");
    EXPECT_EQ(centreOf(e->homeButton), Vec2(87, 604));
    EXPECT_EQ(e->homeMenu->localZOrder(), 15);
}

TEST_F(ClassRoomEntranceTest, ArrowPulsesEveryFourTenths) {
    auto* e = show<ClassRoomEntrance>();
    // frame 12 ends the shrink, frame 24 the way back; the cycle repeats
    const struct {
        int frames;
        float scale;
    } checks[] = {{12, 0.8f}, {12, 1.0f}, {12, 0.8f}, {12, 1.0f}, {6, 0.9f}};
    for (const auto& c : checks) {
        frames(c.frames);
        EXPECT_NEAR(e->entranceArrow->scaleX(), c.scale, 1e-3);
        EXPECT_NEAR(e->entranceArrow->scaleY(), c.scale, 1e-3);
    }
}

// The open rectangle 362 < x < 726, 342 < y < 556: borders and outside do nothing.
TEST_F(ClassRoomEntranceTest, BordersAndOutsideDoNothing) {
    const Vec2 misses[] = {{362, 450}, {726, 450}, {500, 342}, {500, 556}, {361, 450},
                           {727, 450}, {500, 341}, {500, 557}, {362, 342}, {726, 556},
                           {552, 600}, {20, 20},   {1000, 750}};
    auto* e = opened();
    for (Vec2 p : misses) {
        tap(p);
        frames(1);
        EXPECT_EQ(sceneName(), "ClassRoomEntrance") << p.x << "," << p.y;
        EXPECT_EQ(e->touchPoint, p);
    }
    EXPECT_TRUE(events("replace").empty());
    EXPECT_TRUE(played().empty());
    // the arrow kept pulsing
    EXPECT_GT(e->entranceArrow->runningActionCount(), 0u);
}

TEST_F(ClassRoomEntranceTest, JustInsideOpensTheBoardAtOnceWithoutASound) {
    const Vec2 hits[] = {{362.5f, 450}, {725.5f, 450}, {500, 342.5f}, {500, 555.5f}};
    for (Vec2 p : hits) {
        opened();
        down(p.x, p.y);
        // on the touch's beginning, whatever follows
        expectOneReplacement("ClassView");
        // the only sound is the board's own greeting
        EXPECT_EQ(played(), std::vector<std::string>{"Numbers_Sound_1.mp3"});
        EXPECT_EQ(hostCount("showInterstitialAd"), 0);
        move(900, 100);
        up(900, 100);
        frames(1);
        EXPECT_EQ(sceneName(), "ClassView") << p.x << "," << p.y;
    }
}

// Two fingers down inside together: one board, one analytics report.
TEST_F(ClassRoomEntranceTest, TwoFingersInsideMakeOneBoard) {
    opened();
    auto& d = engine::Director::instance();
    d.touches(engine::TouchPhase::Began,
              {{0, d.worldToView({400, 400})}, {1, d.worldToView({600, 450})}});
    expectOneReplacement("ClassView");
    EXPECT_EQ(events("analytics").size(), 1u);
    down(500, 500);
    frames(1);
    EXPECT_EQ(sceneName(), "ClassView");
    EXPECT_EQ(events("replace").size(), 1u);
}

TEST_F(ClassRoomEntranceTest, RectangleScalesWithTheWindow) {
    auto& d = engine::Director::instance();
    d.setSurfaceSize({1280, 600});
    d.setDesignResolution({1280, 600});
    const float sx = 1.25f, sy = 600.0f / 768;
    auto* e = show<ClassRoomEntrance>();
    frames(1);
    EXPECT_FALSE(e->inEntrance({362 * sx, 450 * sy}));
    EXPECT_TRUE(e->inEntrance({362 * sx + 0.5f, 450 * sy}));
    EXPECT_FALSE(e->inEntrance({500 * sx, 556 * sy}));
    EXPECT_TRUE(e->inEntrance({725 * sx, 555 * sy}));
    EXPECT_FALSE(e->inEntrance({727 * sx, 450 * sy}));
    // its own (sx, sy) at creation; the pulse is uniform, around the mean scale
    EXPECT_FLOAT_EQ(e->entranceBackground->scaleX(), sx);
    frames(11);
    EXPECT_NEAR(e->entranceArrow->scaleY(), 0.8f * (sx + sy) / 2, 1e-3);
}

}  // namespace
