// The splash: hides the host's more-apps button, fills the window, leads on after 0.5 s.
#include "ScreenFixture.h"
#include "app/SplashScreen.h"
#include "engine/scene/Sprite.h"

// Runs the splash scene from its creation to the moment the main screen replaces it, checking the
// picture, the host call and the recorded scene change. The scene is built by createScene and
// handed to the director, and the passing of frames alone leads on. The host call is made during
// creation, so a test interested in later events must call mark() after the scene is running.
class SplashScreenTest : public ScreenFixture {};

TEST_F(SplashScreenTest, CreationAsksTheHostToHideMoreApps) {
    engine::Director::instance().runWithScene(SplashScreen::createScene());
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"hideMore"});
    EXPECT_EQ(events("host")[0].fields["class"], "org/lumora/cpp/AppActivity");
    EXPECT_EQ(sceneName(), "SplashScreen");
}

TEST_F(SplashScreenTest, PictureFillsTheWindowAtZ0) {
    engine::Director::instance().runWithScene(SplashScreen::createScene());
    ASSERT_EQ(screen()->children().size(), 1u);
    auto* splash = dynamic_cast<engine::Sprite*>(screen()->children()[0]);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->imageName(), "Splash.png");
    EXPECT_EQ(splash->position(), engine::Vec2(512, 384));
    EXPECT_FLOAT_EQ(splash->scaleX(), 1);
    EXPECT_FLOAT_EQ(splash->scaleY(), 1);
    EXPECT_EQ(splash->localZOrder(), 0);
}

TEST_F(SplashScreenTest, ScaleFollowsTheWindowShape) {
    struct Case {
        engine::Size window;
        float scaleX, scaleY;
    };
    // Landscape divides width by 1024 and height by 768, and portrait swaps the divisors. The
    // square window uses 1024 for both, giving about 0.977 on each axis rather than 1000 / 768 for
    // the height.
    const Case cases[] = {
        {{800, 600}, 800.0f / 1024, 600.0f / 768},       // landscape
        {{600, 800}, 600.0f / 768, 800.0f / 1024},       // portrait
        {{1000, 1000}, 1000.0f / 1024, 1000.0f / 1024},  // square
    };
    auto& d = engine::Director::instance();
    for (const Case& c : cases) {
        // The window must be set before createScene, as the expected scale and centre belong to
        // this window.
        d.setDesignResolution(c.window);
        d.runWithScene(SplashScreen::createScene());
        auto* splash = screen()->children().at(0);
        EXPECT_FLOAT_EQ(splash->scaleX(), c.scaleX) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(splash->scaleY(), c.scaleY) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(splash->position(), engine::Vec2(c.window.width / 2, c.window.height / 2));
        d.reset();
    }
}

TEST_F(SplashScreenTest, MainScreenAfterHalfASecondWithoutTransition) {
    engine::Director::instance().runWithScene(SplashScreen::createScene());
    // At 60 frames a second, 29 frames are 0.483 s and the 3 below bring it to 0.533 s, which
    // brackets the half second.
    frames(29);
    EXPECT_EQ(sceneName(), "SplashScreen");
    EXPECT_TRUE(events("replace").empty());
    frames(3);
    EXPECT_EQ(sceneName(), "Main_Screen");
    auto replaced = events("replace");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].fields.value("transition", ""), "none");
}

TEST_F(SplashScreenTest, TouchesAndBackKeyDoNothing) {
    engine::Director::instance().runWithScene(SplashScreen::createScene());
    mark();
    tap(512, 384);
    backKey();
    // Five frames stay well short of the 0.5 s change, so the timer cannot be mistaken for a
    // reaction to the touch or key.
    frames(5);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(sceneName(), "SplashScreen");
}
