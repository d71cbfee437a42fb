// The title screen: layout, host calls, privacy caption, play button, sound switch, back key.
#include "game/ScreenFixture.h"
#include "menus/Level_Selection.h"
#include "menus/Main_Screen.h"

namespace {

constexpr const char* kClick = "button_click_sound_2.mp3";

// The screen keeps its sound setting in the global music, 1 for on and 0 for off. The tests set or
// read it directly and compare it with the button's picture and the logged audio calls.
class MainScreenTest : public ScreenFixture {
  protected:
    engine::Vec2 centre(const engine::Node* node) { return centreOf(node); }
    // Leaves for the carousel with the play button and waits out the round fade.
    void toCarousel(Main_Screen* main) {
        tapNode(main->playButton);
        advance(1.2);
        // A fatal check inside a helper ends only the helper, and the calling test goes on. The
        // caller therefore checks the type of the current screen again before using it.
        ASSERT_EQ(sceneName(), "Level_Selection");
    }
};

TEST_F(MainScreenTest, LayoutInCreationOrder) {
    auto* main = show<Main_Screen>();
    struct Row {
        engine::Node* node;
        const char* image;
        engine::Vec2 position;
        int z;
    };
    const Row rows[] = {
        {main->mainBackground, "MainScreen_BG.png", {512, 384}, 0},
        {main->playButton, "MainScreen_play-button.png", {524.97f, 255}, 0},
        {main->moreSprite, "MainScreen_more.png", {2000, 2000}, 0},
        {main->soundButton, "MainScreen_ sound.png", {110, 645}, 0},
    };
    for (const Row& r : rows) {
        // Has to be fatal, as the lines below read through the pointer.
        ASSERT_NE(r.node, nullptr) << r.image;
        EXPECT_EQ(r.node->imageName(), r.image);
        EXPECT_EQ(r.node->position(), r.position) << r.image;
        EXPECT_EQ(r.node->localZOrder(), r.z) << r.image;
        EXPECT_FLOAT_EQ(r.node->scaleX(), 1) << r.image;
    }
    ASSERT_NE(main->privacyLabel, nullptr);
    EXPECT_EQ(main->privacyLabel->text(), "Privacy Policy");
    EXPECT_EQ(main->privacyLabel->font(), "Arial Rounded MT Bold");
    EXPECT_FLOAT_EQ(main->privacyLabel->fontSize(), 40);
    EXPECT_EQ(main->privacyLabel->outlineWidth(), 2);
    EXPECT_EQ(main->privacyLabel->localZOrder(), 20);
    EXPECT_NEAR(main->privacyLabel->position().x, 831.1, 1e-3);
    EXPECT_NEAR(main->privacyLabel->position().y, 122.82, 1e-3);
    EXPECT_EQ(main->privacyLabel->anchorPoint(), engine::Vec2(0.5f, 0.5f));
}

// No mark() is set here, because the calls of interest are made while the screen is being shown.
TEST_F(MainScreenTest, HostCallsInOrderAndTheMoreButtonAfterTwoSeconds) {
    show<Main_Screen>();
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{"mainScreenFalse", "hideMore", "mainScreenTrue"}));
    // The samples lie on both sides of two seconds: nothing at 1.95 s, one call at 2.05 s, and
    // still one at 7.05 s, so the timer fires once and does not repeat.
    advance(1.95);
    EXPECT_EQ(hostCount("showMore"), 0);
    advance(0.1);
    EXPECT_EQ(hostCount("showMore"), 1);
    advance(5);
    EXPECT_EQ(hostCount("showMore"), 1);
    ASSERT_EQ(events("analytics").size(), 1u);
    EXPECT_EQ(events("analytics")[0].fields.value("screen", ""), "mapleday : Main_Screen");
}

TEST_F(MainScreenTest, SoundOnAtStartResumesMusicAtFullEffectsVolume) {
    show<Main_Screen>();
    EXPECT_EQ(audioCalls("resumeMusic").size(), 1u);
    const auto volumes = audioCalls("effectsVolume");
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FLOAT_EQ(volumes[0].value, 1);  // 10, clamped
    EXPECT_FLOAT_EQ(engine::Director::instance().audio().effectsVolume(), 1);
}

TEST_F(MainScreenTest, SoundOffAtStartShowsTheOffPictureAndMutesEffects) {
    // Must come before show(), because the screen chooses the picture and the effects volume from
    // it at the start.
    music = 0;
    auto* main = show<Main_Screen>();
    EXPECT_EQ(main->soundButton->imageName(), "MainScreen_ sound_OFF.png");
    EXPECT_FLOAT_EQ(engine::Director::instance().audio().effectsVolume(), 0);
    EXPECT_TRUE(audioCalls("resumeMusic").empty());
}

TEST_F(MainScreenTest, CaptionOpensThePageOnEveryTouchDownWithoutASound) {
    std::vector<std::string> opened;
    // Takes the place of the real opener, so the addresses are collected here and no browser is
    // started.
    engine::setUrlOpener([&](const std::string& address) { opened.push_back(address); });
    auto* main = show<Main_Screen>();
    mark();
    // The page is already open after the press alone. The release adds nothing, so the full tap
    // that follows brings the total to two, one for each press.
    down(centre(main->privacyLabel).x, centre(main->privacyLabel).y);
    ASSERT_STRNE(Main_Screen::privacyPageAddress(), "");
    EXPECT_EQ(opened, std::vector<std::string>{Main_Screen::privacyPageAddress()});
    up(centre(main->privacyLabel).x, centre(main->privacyLabel).y);
    tapNode(main->privacyLabel);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(events("url").size(), 2u);
    EXPECT_EQ(events("url")[0].fields.value("address", ""), Main_Screen::privacyPageAddress());
    EXPECT_FALSE(playedFile(kClick));
}

// Pressing plays the click and dims the button to 150; leaving depends on where the touch ends. A
// release at (900, 500) puts the opacity back to 255 and starts no replacement.
TEST_F(MainScreenTest, PlayButtonPressedThenReleasedOutsideOnlyRestoresIt) {
    auto* main = show<Main_Screen>();
    mark();
    const engine::Vec2 p = centre(main->playButton);
    down(p.x, p.y);
    EXPECT_EQ(playCount(kClick), 1);
    EXPECT_EQ(main->playButton->opacity(), 150);
    move(900, 500);
    up(900, 500);
    EXPECT_EQ(main->playButton->opacity(), 255);
    // Longer than the 1 s round fade, so a departure begun by mistake would have finished and
    // would show in the scene name.
    advance(1.5);
    EXPECT_EQ(sceneName(), "Main_Screen");
    EXPECT_TRUE(events("replace").empty());
}

// The counterpart of the test above: the click belongs to the press and the departure to the
// release, so a touch that merely ends on the button leaves without a sound.
TEST_F(MainScreenTest, TouchBegunElsewhereAndEndedOnPlayOpensTheCarouselSilently) {
    auto* main = show<Main_Screen>();
    mark();
    const engine::Vec2 p = centre(main->playButton);
    down(900, 500);
    move(p.x, p.y);
    up(p.x, p.y);
    EXPECT_FALSE(playedFile(kClick));
    expectOneReplacement("Level_Selection", "round-fade", 1.0);
    advance(1.2);
    EXPECT_EQ(sceneName(), "Level_Selection");
}

TEST_F(MainScreenTest, TwoTapsOnTheSoundButtonTurnItOffAndOnAgain) {
    auto* main = show<Main_Screen>();
    auto& audio = engine::Director::instance().audio();
    // Leaves out the resumeMusic call made when the screen starts with sound on; the single one
    // counted at the end is then from the second tap.
    mark();
    const engine::Vec2 p = centre(main->soundButton);
    down(p.x, p.y);
    EXPECT_EQ(main->soundButton->opacity(), 150);
    up(p.x, p.y);
    EXPECT_EQ(main->soundButton->opacity(), 255);
    EXPECT_EQ(music, 0);
    EXPECT_EQ(main->soundButton->imageName(), "MainScreen_ sound_OFF.png");
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0);
    EXPECT_EQ(audioCalls("pauseMusic").size(), 1u);

    tapNode(main->soundButton);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(main->soundButton->imageName(), "MainScreen_ sound.png");
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1);
    EXPECT_EQ(audioCalls("resumeMusic").size(), 1u);
    // Both taps click, including the one that switches the sound off.
    EXPECT_EQ(playCount(kClick), 2);
}

// The carousel replaces the title screen and coming home builds a new one, so the setting can
// survive only in the global. The new screen has to be fetched through screen(); the first pointer
// is not used after toCarousel().
TEST_F(MainScreenTest, SoundSwitchedOffSurvivesAVisitToTheCarousel) {
    auto* main = show<Main_Screen>();
    tapNode(main->soundButton);
    ASSERT_EQ(music, 0);
    toCarousel(main);
    advance(2);
    auto* carousel = dynamic_cast<Level_Selection*>(screen());
    ASSERT_NE(carousel, nullptr);
    tapNode(carousel->homeSprite);
    frames(1);
    ASSERT_EQ(sceneName(), "Main_Screen");
    auto* again = dynamic_cast<Main_Screen*>(screen());
    EXPECT_EQ(again->soundButton->imageName(), "MainScreen_ sound_OFF.png");
    EXPECT_FLOAT_EQ(engine::Director::instance().audio().effectsVolume(), 0);
    EXPECT_EQ(music, 0);
}

// Presses at 0 and 0.9 s are dropped, and the one at 1.1 s reaches the host. The next press
// follows with no wait and counts too, so there is no pause between presses after that first
// second.
TEST_F(MainScreenTest, BackKeyGoesToTheHostOnlyAfterTheFirstSecond) {
    show<Main_Screen>();
    backKey();
    advance(0.9);
    backKey();
    EXPECT_EQ(hostCount("getInstance"), 0);
    advance(0.2);
    backKey();
    EXPECT_EQ(hostCount("getInstance"), 1);
    backKey();
    EXPECT_EQ(hostCount("getInstance"), 2);
    EXPECT_EQ(sceneName(), "Main_Screen");
}

TEST_F(MainScreenTest, PlayButtonShakesOnceFromHalfASecondAndComesToRest) {
    auto* main = show<Main_Screen>();
    const engine::Vec2 home{524.97f, 255};
    advance(0.45);
    EXPECT_EQ(main->playButton->position(), home);
    bool moved = false;
    // Thirty frames run from 0.45 to 0.95 s, which covers most of the shake. The flag stays set
    // once the button has been seen off its place, so a frame in which it is back at rest does no
    // harm.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        moved = moved || !(main->playButton->position() == home);
    }
    EXPECT_TRUE(moved);
    advance(0.1);  // past 0.98 s
    EXPECT_EQ(main->playButton->position(), home);
    EXPECT_EQ(main->playButton->runningActionCount(), 0u);
    // Three more seconds would show a shake that starts over.
    advance(3);
    EXPECT_EQ(main->playButton->position(), home);
}

TEST_F(MainScreenTest, MoreSpriteIsOutsideTheWindow) {
    auto* main = show<Main_Screen>();
    // Testing the left and lower edges of the box proves that the whole picture is outside, not
    // just its centre.
    const engine::Rect box = main->moreSprite->boundingBox();
    EXPECT_GT(box.minX(), 1024);
    EXPECT_GT(box.minY(), 768);
}

}  // namespace
