// The screen skeleton: creation steps, listeners, key and touch gating, home buttons, celebration.
#include <string>

#include "app/Layout.h"
#include "app/Navigation.h"
#include "app/Screen.h"
#include "app/ScreenLevel.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "game/ScreenFixture.h"
#include "screens/Screens.h"

namespace {

// A screen built only from the skeleton, counting what reaches its handlers.
class ProbeScreen : public app::Screen<ProbeScreen, "ProbeScreen"> {
  public:
    // prologue() comes first, and a false result ends creation before anything is built.
    // epilogue() comes last, once the screen's own content is in place.
    bool init() override {
        if (!prologue()) return false;
        epilogue();
        return true;
    }
    // Counts first, then hands the touch to the base class and returns its answer, so the skeleton
    // still handles the touch as on any other screen. The count therefore shows whether the
    // listener let the touch through at all.
    bool onTouchesBegan(engine::Touch* t, engine::Event* e) override {
        ++began;
        return ScreenLayer::onTouchesBegan(t, e);
    }
    void onTouchesEnded(engine::Touch* t, engine::Event* e) override {
        ++ended;
        ScreenLayer::onTouchesEnded(t, e);
    }
    // The comparison adds 0 or 1, so a key other than code 6 leaves the count alone. Code 6 is
    // what the fixture's backKey() delivers: the tests expect one count for each call that gets
    // past the gate.
    void onKeyReleased(int keyCode, engine::Event*) override { keys += keyCode == 6; }

    int began = 0, ended = 0, keys = 0;
    // Declared here and defined below the class. The entries are member pointers, so one static
    // table serves every instance, and stateNumbers() turns them into addresses inside the object
    // it is called on.
    static const app::StateTable<ProbeScreen> kStates;
};
// `ended` is left out on purpose of the checks below: StateNumbersComeFromTheScreensTable expects
// exactly two entries, in this order. Adding or reordering a row means changing that test too.
const app::StateTable<ProbeScreen> ProbeScreen::kStates = {
    {"began", &ProbeScreen::began},
    {"keys", &ProbeScreen::keys},
};

// A level or book by class name: its home button comes from the table of home buttons.
template <app::ClassName Name>
class ProbeLevel : public app::Level<ProbeLevel<Name>, Name> {
  public:
    // The same frame as ProbeScreen::init(), with the home button and the timed step set up
    // between prologue() and epilogue(). The base class depends on the template argument, so its
    // members are reached through this->; without it the names would not be found.
    bool init() override {
        if (!this->prologue()) return false;
        this->addHomeButton();
        // A timed step of the level's own, to see it never fires after the level is left.
        this->scheduleOnce("own step", 2.0f, [this](float) { ++ownSteps; });
        this->epilogue();
        return true;
    }
    // Rises only when the step scheduled in init() fires, 2 s after creation. A test that leaves
    // the level sooner expects 0.
    int ownSteps = 0;
};

// Every home or back button of the game: image, offset from the centre, what it does.
struct HomeCase {
    // Compared by its characters, not by pointer, with the class name a probe or registry entry
    // carries.
    const char* screen;
    const char* image;
    // Measured from the middle of the 1024 x 768 window. For {-425, 220} the button stands at 512
    // - 425 = 87 and 384 + 220 = 604.
    engine::Vec2 offset;
    // Decides both where the button leads and how other buttons sound. Level and LevelClickForHome
    // both go to the carousel with an advertisement request, but only Level clicks for a foreign
    // tag too. Book goes to the library with no request.
    app::Exit exit;
};
// clang-format off
const HomeCase kHomeCases[] = {
    {"WakeupRoom",        "WV_Button_level_screen.png", {-425, 200}, app::Exit::Level},
    {"BrushAndBath",      "WV_Button_level_screen.png", {-425, 210}, app::Exit::LevelClickForHome},
    {"BathView2",         "WV_Button_level_screen.png", {-425, 220}, app::Exit::LevelClickForHome},
    {"DressupView",       "WV_Button_level_screen.png", {-425, 200}, app::Exit::LevelClickForHome},
    {"BreakFast_View",    "WV_Button_level_screen.png", {-425, 220}, app::Exit::Level},
    {"BagView",           "WV_Button_level_screen.png", {-425, 220}, app::Exit::Level},
    {"GoToSchool",        "WV_Button_level_screen.png", {-425, 220}, app::Exit::Level},
    {"ClassRoomEntrance", "WV_Button_level_screen.png", {-425, 220}, app::Exit::Level},
    {"LibraryView",       "WV_Button_level_screen.png", {-425, 220}, app::Exit::Level},
    {"Animal_Name_Book",  "WV_Button_PrevView.png",     {425, 180},  app::Exit::Book},
    {"Spelling_Book",     "WV_Button_PrevView.png",     {425, 220},  app::Exit::Book},
    {"Birds_Puzzle",      "WV_Button_PrevView.png",     {425, 250},  app::Exit::Book},
    {"PlayGround",        "WV_Button_level_screen.png", {-425, 220}, app::Exit::Level},
};
// clang-format on

template <app::ClassName Name>
app::ScreenEntry probeEntry() {
    // Copies the matching row into the registry entry, so a probe gets the same button as the
    // level it replaces. Name is a template argument, so its text lasts for the whole program and
    // the entry may keep a pointer to it.
    for (const HomeCase& c : kHomeCases)
        if (std::string_view(c.screen) == Name.text)
            return {Name.text, &ProbeLevel<Name>::createScene, 0, {c.image, c.offset, c.exit}};
    // A name without a row in kHomeCases still gives a usable entry, with the home button left at
    // its default.
    return {Name.text, &ProbeLevel<Name>::createScene};
}

// Probe levels stand in for levels by class name, ahead of the game's own screens.
class SkeletonTest : public ScreenFixture {
  protected:
    // The order matters. The fixture is set up first, then the current registry is saved in game_,
    // and only then does useScreens() put the combined table in its place. Both vectors are
    // members, so they stay alive through the whole test body.
    void SetUp() override {
        ScreenFixture::SetUp();
        // One entry for each class name the tests below show as a ProbeLevel. A new probe level
        // needs its entry here, or its name leads to the game's own screen or to none.
        table_ = {probeEntry<"BagView">(),        probeEntry<"GoToSchool">(),
                  probeEntry<"BreakFast_View">(), probeEntry<"DressupView">(),
                  probeEntry<"Spelling_Book">(),  probeEntry<"WakeupRoom">()};
        for (const auto& entry : app::screens()) game_.push_back(entry);
        table_.insert(table_.end(), game_.begin(), game_.end());
        app::useScreens(table_);
    }
    // The game's registry goes back in while table_ still exists, and before the base class clears
    // up, so the next test does not start from the probes.
    void TearDown() override {
        screens::install();
        ScreenFixture::TearDown();
    }
    // The game's own registry, as installed before the probes.
    std::vector<app::ScreenEntry> game_, table_;
};

// The host calls are compared as a whole vector, so an extra call or a swapped order fails as well
// as a missing one.
TEST_F(SkeletonTest, CreationReportsTheScreenThenTellsTheHost) {
    show<ProbeScreen>();
    const auto analytics = events("analytics");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].fields.value("screen", ""), "mapleday : ProbeScreen");
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
}

TEST_F(SkeletonTest, ScaleFactorsComeFromTheWindow) {
    auto* probe = show<ProbeScreen>();
    EXPECT_FLOAT_EQ(probe->sx, 1);
    EXPECT_FLOAT_EQ(probe->sy, 1);
    EXPECT_FLOAT_EQ(probe->windowSize.width, 1024);
    EXPECT_FLOAT_EQ(probe->windowSize.height, 768);
}

// The first two releases come at 0 s and 0.95 s and are lost. At 0.95 + 0.1 = 1.05 s the key is
// on, and the next two releases give 2. Reading "keys" through state() checks the path through
// kStates as well.
TEST_F(SkeletonTest, BackKeyIsIgnoredDuringTheFirstSecond) {
    auto* probe = show<ProbeScreen>();
    backKey();
    advance(0.95);
    backKey();
    EXPECT_EQ(probe->keys, 0);
    EXPECT_FALSE(probe->keyBackEnabled());
    advance(0.1);
    EXPECT_TRUE(probe->keyBackEnabled());
    backKey();
    backKey();
    EXPECT_EQ(probe->keys, 2);
    EXPECT_EQ(state("keys"), 2);
}

// No time passes before the tap: unlike the back key, touches have no opening wait.
TEST_F(SkeletonTest, TouchesAreTakenFromTheStartInLayerCoordinates) {
    auto* probe = show<ProbeScreen>();
    tap(100, 200);
    EXPECT_EQ(probe->began, 1);
    EXPECT_EQ(probe->ended, 1);
    EXPECT_NEAR(probe->touchPoint.x, 100, 0.01);
    EXPECT_NEAR(probe->touchPoint.y, 200, 0.01);
}

// A touch the system takes away ends as a lift at its last point, on every screen.
TEST_F(SkeletonTest, ACancelledTouchEndsAsALift) {
    auto* probe = show<ProbeScreen>();
    down(100, 200);
    move(150, 250);
    touch(engine::TouchPhase::Cancelled, 160, 240);
    EXPECT_EQ(probe->ended, 1);
    EXPECT_NEAR(probe->touchPoint.x, 160, 0.01);
    EXPECT_NEAR(probe->touchPoint.y, 240, 0.01);
}

// Nothing has played at 0.9 s and one sound has by 1.1 s. The further 3 s show that the step does
// not repeat.
TEST_F(SkeletonTest, StartVocalPlaysTheEmptyNameOnceAfterOneSecond) {
    show<ProbeScreen>();
    advance(0.9);
    EXPECT_TRUE(audioCalls("play").empty());
    advance(0.2);
    const auto plays = audioCalls("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].effect.file, "");
    EXPECT_FALSE(plays[0].effect.loop);
    EXPECT_FLOAT_EQ(plays[0].effect.pitch, 1);
    EXPECT_FLOAT_EQ(plays[0].effect.pan, 0);
    EXPECT_FLOAT_EQ(plays[0].effect.gain, 1);
    advance(3);
    EXPECT_EQ(audioCalls("play").size(), 1u);
}

// The tap at 0 s falls inside the 0.5 s delay and is dropped, not queued: after the second tap at
// 0.6 s the count is 1, not 2.
TEST_F(SkeletonTest, TouchMethodIgnoresTouchesForItsDelay) {
    auto* probe = show<ProbeScreen>();
    probe->TouchMethod(0.5f);
    tap(10, 10);
    advance(0.4);
    EXPECT_EQ(probe->began, 0);
    advance(0.2);
    tap(10, 10);
    EXPECT_EQ(probe->began, 1);
}

// The second call comes at 1 s and moves the re-enable to 1 + 2 = 3 s. Touches are still off at
// 2.9 s and back on at 3.05 s. If the first timer stayed pending, the tap at 2.9 s would be
// counted.
TEST_F(SkeletonTest, ALaterTouchMethodReplacesThePendingReenable) {
    auto* probe = show<ProbeScreen>();
    probe->TouchMethod(2);
    advance(1);
    probe->TouchMethod(2);
    advance(1.9);  // 2.9 s after the first call: the first re-enable would have come at 2 s
    EXPECT_FALSE(probe->touchEnabled());
    tap(10, 10);
    EXPECT_EQ(probe->began, 0);
    advance(0.15);
    EXPECT_TRUE(probe->touchEnabled());
    tap(10, 10);
    EXPECT_EQ(probe->began, 1);
}

// In each pair the first input must be lost and the second counted. The 1.1 s wait comes before
// the key half because the back key is off during the first second anyway, which would hide
// whether DisableKeyBack() did anything.
TEST_F(SkeletonTest, DisableAndEnableSwitchTheListeners) {
    auto* probe = show<ProbeScreen>();
    probe->DisableTouch();
    tap(10, 10);
    probe->EnableTouch();
    tap(10, 10);
    EXPECT_EQ(probe->began, 1);
    advance(1.1);
    probe->DisableKeyBack();
    backKey();
    probe->EnabledKeyBack();
    backKey();
    EXPECT_EQ(probe->keys, 1);
}

// The value is compared as an address: the entry must point at the live field of this probe, so
// later changes show without asking again.
TEST_F(SkeletonTest, StateNumbersComeFromTheScreensTable) {
    auto* probe = show<ProbeScreen>();
    const auto numbers = probe->stateNumbers();
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_STREQ(numbers[0].name, "began");
    EXPECT_EQ(numbers[0].value, &probe->began);
    EXPECT_STREQ(numbers[1].name, "keys");
}

TEST_F(SkeletonTest, CreateSceneHoldsOneScreenLayer) {
    engine::Scene* scene = ProbeScreen::createScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->children().size(), 1u);
    EXPECT_STREQ(scene->screenLayer()->screenClass(), "ProbeScreen");
}

// The button's position is relative to its menu, so it is turned into world space before the
// comparison: 512 - 425 = 87 and 384 + 220 = 604.
TEST_F(SkeletonTest, HomeButtonStandsAtItsOffsetFromTheCentre) {
    auto* level = show<ProbeLevel<"BagView">>();
    ASSERT_NE(level->homeButton, nullptr);
    EXPECT_EQ(level->homeButton->tag(), app::kHomeButtonTag);
    EXPECT_EQ(level->homeMenu->localZOrder(), 15);
    EXPECT_FLOAT_EQ(level->homeButton->scale(), 1);
    EXPECT_EQ(level->homeButton->imageName(), "WV_Button_level_screen.png");
    const engine::Vec2 world = level->homeMenu->toWorldSpace(level->homeButton->position());
    EXPECT_NEAR(world.x, 87, 0.01);
    EXPECT_NEAR(world.y, 604, 0.01);
}

// install() first removes the probes that SetUp() put in. Their rows were copied from kHomeCases,
// so without this step those names would be compared with themselves. The check then runs both
// ways: from the cases to the registry, and from the registry back to the cases.
TEST_F(SkeletonTest, HomeTableMatchesTheScreens) {
    screens::install();
    for (const HomeCase& c : kHomeCases) {
        if (!app::findScreen(c.screen)) continue;  // that screen is not built yet
        const app::HomeButtonRow* row = app::homeButtonOf(c.screen);
        ASSERT_NE(row, nullptr) << c.screen;
        EXPECT_STREQ(row->image, c.image) << c.screen;
        EXPECT_EQ(row->offset, c.offset) << c.screen;
        EXPECT_EQ(row->exit, c.exit) << c.screen;
    }
    // Every registered screen with a home button is one of the cases.
    for (const auto& entry : app::screens()) {
        if (entry.homeButton.exit == app::Exit::None) continue;
        bool known = false;
        for (const HomeCase& c : kHomeCases) known |= std::string_view(c.screen) == entry.name;
        EXPECT_TRUE(known) << entry.name;
    }
    // These names must give no row, whether or not such a screen is registered.
    for (const char* none : {"Main_Screen", "Level_Selection", "ClassView", "SplashScreen"})
        EXPECT_EQ(app::homeButtonOf(none), nullptr) << none;
}

// mark() comes after the opening 1.5 s, so the counts cover the tap alone. The 0.2 s wait outlasts
// the 0.1 fade before the running scene is read.
TEST_F(SkeletonTest, HomeButtonLeavesForTheCarouselAfterTheAdvertisementRequest) {
    auto* level = show<ProbeLevel<"GoToSchool">>();
    advance(1.5);
    mark();
    tapNode(level->homeButton);
    EXPECT_EQ(playCount("button_click_sound_2.mp3"), 1);
    EXPECT_EQ(hostCount("showInterstitialAd"), 1);
    expectOneReplacement("Level_Selection", "fade", 0.1);
    advance(0.2);
    EXPECT_EQ(sceneName(), "Level_Selection");
}

// The button is tapped at once and 3 s then pass, beyond the 2 s at which the level's step was
// due. The extra reference taken by retain() must be given back after the last read of ownSteps,
// hence release() on the final line.
TEST_F(SkeletonTest, PendingStepsOfALevelNeverFireAfterItIsLeft) {
    auto* level = show<ProbeLevel<"BagView">>();
    level->retain();  // kept alive to look at its counter after the scene is gone
    tapNode(level->homeButton);
    advance(3);
    EXPECT_EQ(level->ownSteps, 0);
    EXPECT_EQ(sceneName(), "Level_Selection");
    level->release();
}

// Settings() is called directly with a tag that is not the home button's. BreakFast_View has
// Exit::Level and clicks for it; DressupView has Exit::LevelClickForHome and stays silent until
// its own home button is passed. In neither case may the foreign tag request an advertisement.
TEST_F(SkeletonTest, OtherTagsClickOnlyWhereTheLevelSaysSo) {
    auto* plain = show<ProbeLevel<"BreakFast_View">>();
    // Kept across the frames below: an autoreleased button would go at the end of a frame.
    engine::RefPtr<engine::ImageButton> held(
        engine::ImageButton::create("x.png", "x.png", nullptr));
    engine::ImageButton* other = held.get();
    other->setTag(5002);
    mark();
    plain->Settings(other);
    EXPECT_EQ(playCount("button_click_sound_2.mp3"), 1);
    EXPECT_EQ(hostCount("showInterstitialAd"), 0);

    // The second screen gets its own mark(), so the click counted on the first one does not carry
    // over.
    auto* quiet = show<ProbeLevel<"DressupView">>();
    mark();
    quiet->Settings(other);
    EXPECT_EQ(playCount("button_click_sound_2.mp3"), 0);
    quiet->Settings(quiet->homeButton);
    EXPECT_EQ(playCount("button_click_sound_2.mp3"), 1);
    EXPECT_EQ(hostCount("showInterstitialAd"), 1);
}

// The book's offset {425, 220} puts the button on the right: 512 + 425 = 937 and 384 + 220 = 604.
// One frame is enough for the change of scene here, while the level button's test waits out a
// fade.
TEST_F(SkeletonTest, BookBackButtonGoesToTheLibraryWithoutAnAdvertisement) {
    auto* book = show<ProbeLevel<"Spelling_Book">>();
    const engine::Vec2 world = book->homeMenu->toWorldSpace(book->homeButton->position());
    EXPECT_NEAR(world.x, 937, 0.01);
    EXPECT_NEAR(world.y, 604, 0.01);
    mark();
    tapNode(book->homeButton);
    frames(1);
    EXPECT_EQ(playCount("button_click_sound_2.mp3"), 1);
    EXPECT_EQ(hostCount("showInterstitialAd"), 0);
    if (app::findScreen("LibraryView")) {
        EXPECT_EQ(sceneName(), "LibraryView");
    } else {
        // The library room is not built yet: the book stays.
        EXPECT_EQ(sceneName(), "Spelling_Book");
        EXPECT_TRUE(events("replace").empty());
    }
}

// The 1.5 s wait takes the test past the time when the back key is off. Without it the test would
// pass even if levels did react to the key.
TEST_F(SkeletonTest, BackKeyInALevelDoesNothing) {
    show<ProbeLevel<"BagView">>();
    advance(1.5);
    mark();
    backKey();
    frames(2);
    EXPECT_EQ(sceneName(), "BagView");
    EXPECT_TRUE(events("replace").empty());
}

// mark() has to follow show(), because creating a screen stops the effects once by itself and
// would break the empty check at 3.9 s. The stop belonging to the celebration falls between 3.9 s
// and 4.1 s.
TEST_F(SkeletonTest, CelebrationStarsThenStopsTheEffectsAfterFourSeconds) {
    auto* level = show<ProbeLevel<"WakeupRoom">>();
    mark();
    level->Next_View();
    EXPECT_EQ(playCount("Good_Job.mp3"), 1);
    engine::Node* stars = nullptr;
    for (engine::Node* child : level->children())
        if (std::string(child->typeName()) == "Particles") stars = child;
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->imageName(), "Falling_MultiColor_Star.plist");
    EXPECT_EQ(stars->localZOrder(), 50);
    // The middle of the top edge of the 1024 x 768 window.
    EXPECT_EQ(stars->position(), engine::Vec2(512, 768));
    advance(3.9);
    EXPECT_TRUE(audioCalls("stopAllEffects").empty());
    advance(0.2);
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
    // Next_View() of the skeleton only celebrates; the probe stays on screen after the effects
    // stop.
    EXPECT_EQ(sceneName(), "WakeupRoom");
}

// Each row carries a member pointer that tells build() which field receives the new sprite. The
// first row gives no options and so shows the defaults, such as being visible; the second sets
// them one by one.
TEST_F(SkeletonTest, LayoutRowsBuildTheirSprites) {
    struct Holder : app::Screen<Holder, "Holder"> {
        bool init() override { return prologue(); }
        engine::Sprite* a = nullptr;
        engine::Sprite* b = nullptr;
    };
    auto* holder = show<Holder>();
    using enum app::Kind;
    // clang-format off
    const app::Rows<Holder> rows = {
        {Sprite, &Holder::a, "CS_Btn_Next.png", {875, 384},   app::Scale::Mean, 2},
        {Sprite, &Holder::b, "CS_Btn_Prev.png", app::kParked, app::Scale::Fit,  3,
         {.visible = false, .opacity = 40, .anchor = {0, 1}, .times = {1, 0}}},
    };
    // clang-format on
    app::build(*holder, rows);
    ASSERT_NE(holder->a, nullptr);
    EXPECT_EQ(holder->a->parent(), holder);
    EXPECT_EQ(holder->a->imageName(), "CS_Btn_Next.png");
    EXPECT_EQ(holder->a->position(), engine::Vec2(875, 384));
    EXPECT_EQ(holder->a->localZOrder(), 2);
    EXPECT_TRUE(holder->a->isVisible());
    EXPECT_EQ(holder->b->position(), app::kParked);
    EXPECT_FALSE(holder->b->isVisible());
    EXPECT_EQ(holder->b->opacity(), 40);
    EXPECT_EQ(holder->b->anchorPoint(), engine::Vec2(0, 1));
    // The y part of .times is 0, so the height comes out as 0 whatever factor Scale::Fit gives.
    EXPECT_FLOAT_EQ(holder->b->scaleY(), 0);
    EXPECT_EQ(holder->b->localZOrder(), 3);
}

// One row for each of several kinds, built together in a Level. The Menu row stands ahead of the
// Button row that names the same field in .menu, and the button must end up as that menu's child.
TEST_F(SkeletonTest, LayoutRowsOfEveryKind) {
    struct Holder : app::Level<Holder, "Holder"> {
        bool init() override { return prologue(); }
        void press(engine::ImageButton* b) { pressedTag = b->tag(); }
        engine::Sprite* water = nullptr;
        // The row's index 1 fills only the second element; the first must stay null.
        engine::Sprite* parts[2] = {};
        engine::Label* word = nullptr;
        engine::Menu* menu = nullptr;
        engine::ImageButton* next = nullptr;
        engine::Node* canvas = nullptr;
        int pressedTag = 0;
    };
    auto* h = show<Holder>();
    using enum app::Kind;
    using S = app::Scale;
    // clang-format off
    const app::Rows<Holder> rows = {
        {Sprite,        &Holder::water,     "CS_Btn_Next.png",   {100, 100}, S::Fit, 3, {.visible = false},
         {.frames = {"LevelSelection_Level%d.png", 1, 2, 0.05f, app::kForever}}},
        {Sprite,        {&Holder::parts, 1}, "CS_Btn_Prev.png",  {200, 100}, S::Fit, 3},
        {Particle,      {},                  "Falling_Star.plist", {512, 768}, S::Fit, 50},
        {Label,         &Holder::word,       "A",                {300, 457}, S::Mean, 15, {},
         {.font = "DejaVu Sans", .size = 75, .color = {255, 0, 0, 255}}},
        {Menu,          &Holder::menu,       "",                 {},         S::One, 15},
        {Button,        &Holder::next,       "CS_Btn_Next.png",  {425, -300}, S::Mean, 2, {.tag = 7},
         {.pressed = "CS_Btn_Prev.png", .menu = &Holder::menu, .onPress = &Holder::press}},
        {RenderTexture, &Holder::canvas,     "",                 {},         S::One, 3},
    };
    // clang-format on
    app::build(*h, rows);
    ASSERT_NE(h->water, nullptr);
    EXPECT_FALSE(h->water->isVisible());
    EXPECT_EQ(h->water->runningActionCount(), 1);
    EXPECT_EQ(h->parts[0], nullptr);
    ASSERT_NE(h->parts[1], nullptr);
    EXPECT_EQ(h->parts[1]->imageName(), "CS_Btn_Prev.png");
    ASSERT_NE(h->word, nullptr);
    EXPECT_EQ(h->word->text(), "A");
    EXPECT_EQ(h->word->localZOrder(), 15);
    ASSERT_NE(h->next, nullptr);
    EXPECT_EQ(h->next->parent(), h->menu);
    EXPECT_EQ(h->next->tag(), 7);
    // The button row's offset counts from the centre once it is in the menu: 512 + 425 = 937 and
    // 384 - 300 = 84.
    EXPECT_EQ(h->menu->toWorldSpace(h->next->position()), engine::Vec2(937, 84));
    ASSERT_NE(h->canvas, nullptr);
    // The row gives no position, yet the canvas must stand at the window's centre and span its
    // full width.
    EXPECT_EQ(h->canvas->position(), engine::Vec2(512, 384));
    EXPECT_EQ(h->canvas->contentSize().width, 1024);
    // Two frame times of 0.05 s. Which of the two images shows at that moment is left open; the
    // row's own image would mean the animation never ran. It has to run even though the sprite is
    // hidden.
    advance(0.1);
    const int changes = h->water->imageName() == "LevelSelection_Level1.png" ||
                        h->water->imageName() == "LevelSelection_Level2.png";
    EXPECT_EQ(changes, 1) << h->water->imageName();
    // Goes through a real tap, so it also proves that onPress is bound to this holder and receives
    // the pressed button.
    tapNode(h->next);
    EXPECT_EQ(h->pressedTag, 7);
}

// goTo() returns whether the change was accepted. Later calls in the same frame are refused, even
// for the screen already chosen. The single analytics event shows that no second screen was
// created along the way.
TEST_F(SkeletonTest, TheFirstChangeOfScreenInAFrameIsTheOneMade) {
    show<ProbeScreen>();
    mark();
    EXPECT_TRUE(app::goTo("Level_Selection"));
    EXPECT_FALSE(app::goTo("Main_Screen"));
    EXPECT_FALSE(app::goTo("Level_Selection"));
    frames(1);
    expectOneReplacement("Level_Selection");
    EXPECT_EQ(events("analytics").size(), 1u);
    EXPECT_EQ(sceneName(), "Level_Selection");
    // the next frame may change screens again
    EXPECT_TRUE(app::goTo("Main_Screen"));
}

TEST_F(SkeletonTest, RegistryKnowsTheMenusAndTheCards) {
    screens::install();
    for (const char* name : {"SplashScreen", "Main_Screen", "Level_Selection"})
        EXPECT_NE(app::findScreen(name), nullptr) << name;
    EXPECT_EQ(app::findScreen("NoSuchScreen"), nullptr);
    // Card k maps to element k - 1, so card 1 is WakeupRoom and card 9 is PlayGround.
    const char* expected[] = {"WakeupRoom",  "BrushAndBath",   "BathView2",
                              "DressupView", "BreakFast_View", "BagView",
                              "GoToSchool",  "LibraryView",    "PlayGround"};
    for (int k = 1; k <= 9; ++k) {
        // A card whose level is not built yet starts nothing; a built one starts its level.
        if (const char* name = app::levelScreenOfCard(k)) {
            EXPECT_STREQ(name, expected[k - 1]);
        }
        // Compares registry pointers. For a level that is not registered both sides are null, so
        // the check holds for built and unbuilt cards alike.
        EXPECT_EQ(app::levelOfCard(k), app::findScreen(expected[k - 1])) << k;
    }
    // The loop accepts cards without a level, so at least card 1 is required to have one. Cards 0
    // and 10 lie just outside the range and must give null.
    EXPECT_NE(app::levelScreenOfCard(1), nullptr);
    EXPECT_EQ(app::levelScreenOfCard(0), nullptr);
    EXPECT_EQ(app::levelScreenOfCard(10), nullptr);
    EXPECT_EQ(app::levelOfCard(10), nullptr);
}

// Ties each registry name to the class name its layer reports. Scenes are only created here, not
// run. The null check is an ASSERT because the next line reads through the layer.
TEST_F(SkeletonTest, EveryRegisteredScreenIsCreatedUnderItsOwnName) {
    screens::install();
    for (const auto& entry : app::screens()) {
        engine::Scene* scene = entry.createScene();
        ASSERT_NE(scene->screenLayer(), nullptr) << entry.name;
        EXPECT_STREQ(scene->screenLayer()->screenClass(), entry.name);
    }
}

}  // namespace
