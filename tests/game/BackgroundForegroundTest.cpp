// Sound when the app leaves for the background and comes back.
#include "ScreenFixture.h"
#include "app/Lifecycle.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

// Starts the whole game for each test on a store kept in memory, and shuts it down before the
// fixture goes. The tests then drive the app's background and foreground calls directly.
class BackgroundForegroundTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Director::instance().store().setBackend(std::make_unique<engine::MemoryStore>());
        app::startHook(nullptr);
        ASSERT_TRUE(app::startGame({1024, 768}));
        // Sound calls are counted from here, after whatever starting the game has caused.
        mark();
    }
    void TearDown() override {
        app::shutdown();
        ScreenFixture::TearDown();
    }
    static engine::Audio& audio() { return engine::Director::instance().audio(); }
};

TEST_F(BackgroundForegroundTest, BackgroundPausesAndMutes) {
    app::enterBackground();
    EXPECT_TRUE(engine::Director::instance().isPaused());
    EXPECT_EQ(audioCalls("pauseAllEffects").size(), 1u);
    EXPECT_EQ(audio().effectsVolume(), 0);
    EXPECT_EQ(audio().musicVolume(), 0);
}

TEST_F(BackgroundForegroundTest, ForegroundVolumesFollowTheFlags) {
    struct Case {
        int music, effects;
        float musicVolume, effectsVolume;
    };
    const Case cases[] = {
        {1, 1, 1, 1},  // sound on: both back
        {0, 1, 0, 1},  // sound switched off on the main screen: effects still come back
        {1, 0, 1, 0},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        music = c.music;
        effects = c.effects;
        // Going to the background mutes both volumes, so a 1 seen afterwards was set by the return
        // and is not left over from the previous case.
        app::enterBackground();
        app::enterForeground();
        EXPECT_FALSE(engine::Director::instance().isPaused());
        EXPECT_EQ(audio().musicVolume(), c.musicVolume) << c.music << c.effects;
        EXPECT_EQ(audio().effectsVolume(), c.effectsVolume) << c.music << c.effects;
    }
    // One resume for each of the four cases, including those with effects switched off.
    EXPECT_EQ(audioCalls("resumeAllEffects").size(), 4u);
}

TEST_F(BackgroundForegroundTest, PausedTimersWaitInTheBackground) {
    app::enterBackground();
    advance(2);
    EXPECT_EQ(sceneName(), "SplashScreen");
    app::enterForeground();
    // 0.6 s of running time is enough to leave the splash screen, so the 2 s spent in the
    // background cannot have counted.
    advance(0.6);
    EXPECT_EQ(sceneName(), "Main_Screen");
}
