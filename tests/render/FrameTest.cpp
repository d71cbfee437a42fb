// Whole frames through the director: the design fit and the two transitions.
#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

class FrameTest : public RenderTest {
  protected:
    void SetUp() override {
        Director& d = Director::instance();
        d.reset();
        d.setSurfaceSize({64, 48});
        d.setDesignResolution({32, 24});
    }
    void TearDown() override {
        Director::instance().reset();
        RenderTest::TearDown();
    }
    // A scene filled with one colour.
    static Scene* filled(uint32_t color) {
        Scene* scene = Scene::create();
        scene->addChild(sprite(solidTexture(32, 24, color), {16, 12}, {0.5f, 0.5f}));
        return scene;
    }
    Pixel pixel(int x, int y) {
        compositor_.renderFrame(surface_);
        return unpack(at(surface_, x, y));
    }

    Compositor compositor_;
    Surface surface_;
};

TEST_F(FrameTest, TheDesignCanvasFillsTheSurface) {
    Director& d = Director::instance();
    Scene* scene = filled(kRed);
    scene->addChild(sprite(solidTexture(2, 2, kBlue), {0, 0}));  // bottom-left corner
    d.runWithScene(scene);
    compositor_.renderFrame(surface_);
    ASSERT_EQ(surface_.width, 64);
    ASSERT_EQ(surface_.height, 48);
    EXPECT_EQ(at(surface_, 0, 47), kBlue);  // 2 x 2 points are 4 x 4 pixels
    EXPECT_EQ(at(surface_, 3, 44), kBlue);
    EXPECT_EQ(at(surface_, 4, 44), kRed);
    EXPECT_EQ(at(surface_, 63, 0), kRed);
    d.setSurfaceSize({32, 24});  // a resized window keeps the whole canvas
    compositor_.renderFrame(surface_);
    EXPECT_EQ(surface_.width, 32);
    EXPECT_EQ(at(surface_, 0, 23), kBlue);
    EXPECT_EQ(at(surface_, 2, 21), kRed);
}

TEST_F(FrameTest, FadeGoesThroughBlack) {
    Director& d = Director::instance();
    d.runWithScene(filled(kRed));
    d.replaceScene(filled(kBlue), TransitionKind::Fade, 1);
    d.stepFrame(0);  // the transition starts
    ASSERT_TRUE(d.inTransition());
    EXPECT_EQ(pixel(32, 24).r, 255);
    d.stepFrame(0.25);
    EXPECT_NEAR(pixel(32, 24).r, 128, 2);  // the old scene half dark
    EXPECT_EQ(pixel(32, 24).b, 0);
    d.stepFrame(0.25);
    EXPECT_LE(pixel(32, 24).r + pixel(32, 24).b, 2);  // black at the midpoint
    d.stepFrame(0.25);
    EXPECT_NEAR(pixel(32, 24).b, 128, 2);  // the new scene half lit
    EXPECT_EQ(pixel(32, 24).r, 0);
    d.stepFrame(0.25);
    EXPECT_FALSE(d.inTransition());
    EXPECT_EQ(pixel(0, 0).b, 255);
}

TEST_F(FrameTest, RoundFadeClosesAndOpensACircle) {
    Director& d = Director::instance();
    d.runWithScene(filled(kRed));
    d.replaceScene(filled(kBlue), TransitionKind::RoundFade, 1);
    d.stepFrame(0);
    d.stepFrame(0.25);
    EXPECT_EQ(pixel(32, 24).r, 255);  // the middle still shows the old scene
    EXPECT_EQ(pixel(0, 0).r, 0);      // the corners are black
    d.stepFrame(0.5);
    EXPECT_EQ(pixel(32, 24).b, 255);  // opening on the new scene
    EXPECT_EQ(pixel(63, 47).b, 0);
    d.stepFrame(0.25);
    EXPECT_EQ(pixel(63, 47).b, 255);
}

}  // namespace
