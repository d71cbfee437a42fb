// The library room: layout and seated character, the cupboard opened once by a touch ending on
// it and remembered for the program run, the shelf buttons, the arrow pulse, the blink, leaving,
// the back key.
#include <set>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/base/Random.h"
#include "game/ScreenFixture.h"
#include "levels/library/LibraryView.h"

namespace {

using engine::Vec2;

constexpr const char* kClick = "button_click_sound_2.mp3";
// The cupboard picture's own position in the layout table, so a touch here falls in its middle.
const Vec2 kOnCupboard{547, 384};
const Vec2 kElsewhere{100, 700};
// The three places where the shelf buttons stand once the cupboard is open; until then the buttons
// are parked off the window. The animal and spelling places lie outside the cupboard, so a touch
// there while it is closed hits nothing.
const Vec2 kAnimalPlace{139, 378};
const Vec2 kPuzzlePlace{512, 374};  // on the cupboard too
const Vec2 kSpellingPlace{880, 374};

// Each test shows a fresh room, sends touches or lets time pass, then reads the room's fields
// together with the fixture's log of sounds, host calls and scene replacements. The open state
// outlives a room in the global Check_Library_View, so a test that goes through several rooms has
// to reset the globals whenever it needs a closed one.
class LibraryViewTest : public ScreenFixture {
  protected:
    // Shows the room and lets 1.1 s pass before handing it over for touches.
    LibraryView* settled() {
        auto* room = show<LibraryView>();
        advance(1.1);
        return room;
    }
    // Needs a closed room to start from, because the tap is meant for the cupboard. A loop that
    // calls this more than once resets the globals first; otherwise the next room would come up
    // open and the tap would fall near the puzzle button.
    LibraryView* opened() {
        auto* room = settled();
        tap(kOnCupboard);
        return room;
    }
    // A touch whose beginning and end may differ, with one frame after each step so that the room
    // sees press, move and release one at a time.
    void touch(Vec2 from, Vec2 to) {
        down(from.x, from.y);
        frames(1);
        move(to.x, to.y);
        frames(1);
        up(to.x, to.y);
        frames(1);
    }
    // True only when every part of the open state holds: shelf and three buttons at their exact
    // places, caption and arrow hidden, and the arrow moved off the window as well. One missing
    // part gives false, so false alone does not prove a closed room; the tests that need that read
    // libraryStage too.
    bool isOpenLayout(LibraryView* room) {
        return room->shelfPanel->position() == Vec2{512, 374} &&
               room->animalBookButton->position() == Vec2{139, 378} &&
               room->puzzleButton->position() == Vec2{512, 374} &&
               room->spellingBookButton->position() == Vec2{880, 374} &&
               !room->tapLabel->isVisible() && !room->libraryArrow->isVisible() &&
               offWindow(room->libraryArrow);
    }
};

// The index in children() serves as the drawing order, so a sprite added to the room or moved
// within it shifts the rows after it, as well as the fixed indexes used here and in the character
// test.
TEST_F(LibraryViewTest, LayoutInCreationOrder) {
    auto* room = show<LibraryView>();
    const Vec2 seat{528, 246};
    const struct {
        const char* image;  // null: the random classmate
        Vec2 position;      // kParked: off the window
        float scale;        // under the 1024 x 768 window
    } rows[] = {
        {"LibraryView_bg.png", {512, 384}, 1},
        {"bg_cupboard.png", {547, 384}, 1},
        {"Sitting_Character_Chair.png", {529, 255}, 1},
        {"body_boy.png", seat, 0.5f},
        {"Dressup_Boy1_Happy.png", seat, 0.5f},
        {"Dressup_Boy_Eye1.png", seat, 0.5f},
        {"Main_uniform_boy.png", seat, 0.5f},
        {"Main_shoes_boy.png", seat, 0.5f},
        {"bg_table.png", {523, 159}, 1},
        {"bg_wall-watch.png", {587, 612}, 1},
        {"bg_watch-stick.png", {577, 612}, 1},
        {"bg_watch-stick-2.png", {598, 612}, 1},
        {"bg_switch.png", {957, 382}, 1},
        {nullptr, {395, 173}, 1},
        {nullptr, {666, 183}, 1},
        {"Button_self.png", app::kParked, 1},
        {"Button_name-of-animal.png", app::kParked, 1},
        {"Button_puzzle.png", app::kParked, 1},
        {"Button_spelling.png", app::kParked, 1},
    };
    const auto& children = room->children();
    // The 19 rows fill indexes 0 to 18, and the caption, arrow and home menu follow at 19, 20 and
    // 21. This must be a fatal check, since the indexing below would otherwise run past the end of
    // a shorter list.
    ASSERT_GE(children.size(), std::size(rows) + 3);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const engine::Node* node = children[i];
        // For a null row the node's own name stands in, so the name check passes by itself and the
        // two classmates are tested on place, scale, z and size.
        const std::string image = rows[i].image ? rows[i].image : node->imageName();
        EXPECT_EQ(node->imageName(), image) << i;
        EXPECT_EQ(node->position(), rows[i].position) << image;
        EXPECT_FLOAT_EQ(node->scaleX(), rows[i].scale) << image;
        EXPECT_FLOAT_EQ(node->scaleY(), rows[i].scale) << image;
        EXPECT_EQ(node->localZOrder(), 0) << image;
        EXPECT_GT(node->contentSize().width, 0) << image << " is in the asset pack";
    }
    // Then the caption and the arrow, all at z 0, and the home button's menu at z 15 (drawn
    // last, made before the arrow).
    EXPECT_EQ(children[19], room->tapLabel);
    EXPECT_EQ(room->tapLabel->text(), "Tap On CupBoard");
    EXPECT_EQ(room->tapLabel->font(), "Verdana");
    EXPECT_FLOAT_EQ(room->tapLabel->fontSize(), 50);
    EXPECT_EQ(room->tapLabel->position(), (Vec2{508, 650}));
    EXPECT_TRUE(room->tapLabel->isVisible());
    // The list is ordered by z first and by arrival second: the menu arrives before the arrow, yet
    // its z of 15 puts it at index 21, behind the arrow at 20.
    EXPECT_EQ(children[21], room->homeMenu);
    EXPECT_EQ(room->homeMenu->localZOrder(), 15);
    EXPECT_LT(room->homeMenu->arrivalOrder(), room->libraryArrow->arrivalOrder());
    EXPECT_EQ(room->homeButton->tag(), 5000);
    EXPECT_EQ(room->homeButton->imageName(), "WV_Button_level_screen.png");
    EXPECT_EQ(centreOf(room->homeButton), (Vec2{87, 604}));
    EXPECT_EQ(children[20], room->libraryArrow);
    EXPECT_EQ(room->libraryArrow->imageName(), "arrow.png");
    EXPECT_EQ(room->libraryArrow->position(), (Vec2{552, 530}));
    EXPECT_EQ(room->libraryStage, LibraryView::kClosed);
}

// Odd numbers give a boy and even ones a girl, and each pair shares a face number: 1 and 2 use
// face 1, 7 and 8 use face 4. The girls' eyes carry the face number as well, while both boys here
// use the same Dressup_Boy_Eye1.png.
TEST_F(LibraryViewTest, SeatedCharacterFollowsWhichCharacter) {
    const struct {
        int which;
        const char* body;
        const char* face;
        const char* eyes;
        const char* uniform;
        const char* shoes;
    } cases[] = {
        {1, "body_boy.png", "Dressup_Boy1_Happy.png", "Dressup_Boy_Eye1.png",
         "Main_uniform_boy.png", "Main_shoes_boy.png"},
        {2, "body_girl.png", "Dressup_Girl1_Happy.png", "Dressup_Girl1_Eye1.png",
         "Main_uniform_girl.png", "Main_shoes_girl.png"},
        {7, "body_boy.png", "Dressup_Boy4_Happy.png", "Dressup_Boy_Eye1.png",
         "Main_uniform_boy.png", "Main_shoes_boy.png"},
        {8, "body_girl.png", "Dressup_Girl4_Happy.png", "Dressup_Girl4_Eye1.png",
         "Main_uniform_girl.png", "Main_shoes_girl.png"},
    };
    for (const auto& c : cases) {
        // Set before the room is shown, because the seated figure is put together from it when the
        // room is made.
        Which_Character = c.which;
        auto* room = show<LibraryView>();
        const auto& children = room->children();
        EXPECT_EQ(children[3]->imageName(), c.body) << c.which;
        EXPECT_EQ(children[4]->imageName(), c.face) << c.which;
        EXPECT_EQ(children[5]->imageName(), c.eyes) << c.which;
        // characterEyes has to be the very node that is drawn at index 5, as it is the one whose
        // picture the blink changes.
        EXPECT_EQ(room->characterEyes, children[5]);
        EXPECT_EQ(children[6]->imageName(), c.uniform) << c.which;
        EXPECT_EQ(children[7]->imageName(), c.shoes) << c.which;
    }
}

// Fixed seeds make the forty draws the same on each run, so this test cannot fail by chance.
TEST_F(LibraryViewTest, ClassmatesAreDrawnAtRandomEachOnItsOwn) {
    std::set<std::string> seen;
    int same = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Seeding comes before show() because both classmates are picked while the room is being
        // built.
        engine::seedRandom(seed);
        auto* room = show<LibraryView>();
        const std::string a = room->classmate1->imageName(), b = room->classmate2->imageName();
        for (const auto& file : {a, b}) {
            seen.insert(file);
            EXPECT_GT(room->classmate1->contentSize().width, 0) << file;
        }
        // The comparison adds 1 when both seats show the same picture. Such a pair is allowed now
        // and then; only forty out of forty would mean that one draw serves both seats.
        same += a == b;
    }
    std::set<std::string> all;
    for (int n = 1; n <= 8; ++n) all.insert("Sitting_Character_" + std::to_string(n) + ".png");
    // Comparing whole sets catches both a picture that is never drawn and a name outside 1 to 8.
    EXPECT_EQ(seen, all);
    EXPECT_LT(same, 40) << "two draws, not one picture twice";
}

// Where the touch ends decides, not where it begins. The last case ends at x 758, which is 211 to
// the right of the cupboard's centre at 547 and already outside it.
TEST_F(LibraryViewTest, OnlyATouchEndingOnTheClosedCupboardOpensIt) {
    const struct {
        const char* what;
        Vec2 from, to;
        bool opens;
    } cases[] = {
        {"tap on the cupboard", kOnCupboard, kOnCupboard, true},
        {"from elsewhere onto the cupboard", kElsewhere, kOnCupboard, true},
        {"from the cupboard away", kOnCupboard, kElsewhere, false},
        {"on the arrow (it stands on the cupboard)", {552, 530}, {552, 530}, true},
        {"where the animal book button will be", kAnimalPlace, kAnimalPlace, false},
        {"where the spelling book button will be", kSpellingPlace, kSpellingPlace, false},
        {"just right of the cupboard", {758, 384}, {758, 384}, false},
    };
    for (const auto& c : cases) {
        // Without the reset, the room after an opening case would start open, since
        // Check_Library_View would still be 2.
        app::resetGlobals();
        auto* room = settled();
        // Later queries count from this mark, so whatever showing the room logged is left out.
        mark();
        touch(c.from, c.to);
        EXPECT_EQ(room->libraryStage, c.opens ? LibraryView::kOpen : LibraryView::kClosed)
            << c.what;
        EXPECT_EQ(isOpenLayout(room), c.opens) << c.what;
        // The global goes from 1 to 2 together with the stage; it is what the next room reads.
        EXPECT_EQ(Check_Library_View, c.opens ? 2 : 1) << c.what;
        EXPECT_TRUE(events("replace").empty()) << c.what;
        EXPECT_EQ(sceneName(), "LibraryView");
    }
}

// A full tap on the puzzle's place would open the cupboard, so that touch is released elsewhere.
// It then neither opens the room nor starts the puzzle, and only the button's own behaviour is
// tested.
TEST_F(LibraryViewTest, TheShelfButtonsDoNothingBeforeTheCupboardIsOpen) {
    auto* room = settled();
    mark();
    for (Vec2 p : {kAnimalPlace, kSpellingPlace}) tap(p);
    // The puzzle's place lies on the cupboard: beginning there does not lead anywhere.
    down(kPuzzlePlace.x, kPuzzlePlace.y);
    frames(2);
    up(kElsewhere.x, kElsewhere.y);
    frames(2);
    EXPECT_TRUE(events("replace").empty());
    EXPECT_EQ(sceneName(), "LibraryView");
    EXPECT_EQ(room->libraryStage, LibraryView::kClosed);
    EXPECT_TRUE(offWindow(room->puzzleButton));
}

TEST_F(LibraryViewTest, OpeningIsOnceAndTheArrowPulsesOnUnseen) {
    auto* room = opened();
    EXPECT_TRUE(isOpenLayout(room));
    // Opening hides the arrow and moves it away but does not stop its actions.
    EXPECT_GT(room->libraryArrow->runningActionCount(), 0);
    // The puzzle button lies over the shelf and is drawn above it.
    EXPECT_GT(room->puzzleButton->arrivalOrder(), room->shelfPanel->arrivalOrder());
    mark();
    touch(kElsewhere, kOnCupboard);
    // Lands at (647, 534), 160 above the puzzle button's centre. Both touches begin away from that
    // button, because in the open room it acts as soon as it is pressed.
    tap(kOnCupboard.x + 100, kOnCupboard.y + 150);
    EXPECT_EQ(room->libraryStage, LibraryView::kOpen);
    EXPECT_TRUE(isOpenLayout(room));
    EXPECT_TRUE(played().empty() || played() == std::vector<std::string>{""});
}

// Only a press is sent: the replacement must be logged before any release or frame.
TEST_F(LibraryViewTest, ShelfButtonsOpenTheirActivityAtOnceSilently) {
    const struct {
        Vec2 at;
        const char* screen;
    } cases[] = {
        {kAnimalPlace, "Animal_Name_Book"},
        {kPuzzlePlace, "Birds_Puzzle"},
        {kSpellingPlace, "Spelling_Book"},
    };
    for (const auto& c : cases) {
        // Brings back a closed cupboard for opened(), which the previous round left open.
        app::resetGlobals();
        opened();
        mark();
        down(c.at.x, c.at.y);
        expectOneReplacement(c.screen);
        // (the new screen's own opening sound may come; the room adds none)
        EXPECT_FALSE(playedFile(kClick)) << c.screen;
        EXPECT_EQ(hostCount("showInterstitialAd"), 0) << c.screen;
        // The replacement is only requested by the press; the new screen is current after the next
        // frame.
        frames(1);
        EXPECT_EQ(sceneName(), c.screen);
    }
}

// The second room is a new object, so it can know about the opening only through the global. It
// gets no waiting time before its button is pressed.
TEST_F(LibraryViewTest, TheOpenCupboardIsRememberedForTheProgramRun) {
    opened();
    auto* again = show<LibraryView>();
    EXPECT_EQ(again->libraryStage, LibraryView::kOpen);
    EXPECT_TRUE(isOpenLayout(again));
    // Open from the start: the buttons work at once.
    mark();
    down(kSpellingPlace.x, kSpellingPlace.y);
    expectOneReplacement("Spelling_Book");
    // A new program run starts from the globals' first values.
    app::resetGlobals();
    auto* fresh = show<LibraryView>();
    EXPECT_EQ(fresh->libraryStage, LibraryView::kClosed);
    EXPECT_TRUE(fresh->tapLabel->isVisible());
    EXPECT_TRUE(offWindow(fresh->animalBookButton));
}

// One pulse is 0.2 s down to 0.8 and 0.2 s back to 1. The samples at 0.2, 0.4 and 0.6 s therefore
// read 0.8, 1 and 0.8, the last one showing that the pulse repeats.
TEST_F(LibraryViewTest, ArrowPulsesEveryFourTenths) {
    auto* room = show<LibraryView>();
    advance(0.2);
    EXPECT_NEAR(room->libraryArrow->scaleX(), 0.8f, 1e-4);
    advance(0.2);
    EXPECT_NEAR(room->libraryArrow->scaleX(), 1.0f, 1e-4);
    advance(0.2);
    EXPECT_NEAR(room->libraryArrow->scaleX(), 0.8f, 1e-4);
}

TEST_F(LibraryViewTest, CharacterBlinksEveryThreeSeconds) {
    auto* room = show<LibraryView>();
    // One frame short of three seconds the eyes are still open. Four frames later, at 3.05 s,
    // another picture shows, and by 3.35 s the first one is back.
    advance(3 - 1.0 / 60);
    EXPECT_EQ(room->characterEyes->imageName(), "Dressup_Boy_Eye1.png");
    frames(4);
    EXPECT_NE(room->characterEyes->imageName(), "Dressup_Boy_Eye1.png");
    advance(0.3);
    EXPECT_EQ(room->characterEyes->imageName(), "Dressup_Boy_Eye1.png");
}

// Unlike the shelf buttons, this exit plays the click, asks for one advertisement and fades for
// 0.1 s.
TEST_F(LibraryViewTest, HomeButtonIsTheLevelExit) {
    auto* room = opened();
    mark();
    tapNode(room->homeButton);
    EXPECT_EQ(played(), std::vector<std::string>{kClick});
    EXPECT_EQ(hostCount("showInterstitialAd"), 1);
    expectOneReplacement("Level_Selection", "fade", 0.1);
    // Longer than the 0.1 s fade, so the transition is over when the scene name is read.
    advance(0.2);
    EXPECT_EQ(sceneName(), "Level_Selection");
}

TEST_F(LibraryViewTest, BackKeyDoesNothing) {
    auto* room = show<LibraryView>();
    mark();
    // in the first second, just after it, and later
    for (double wait : {0.5, 1.0, 1.5}) {
        advance(wait);
        backKey();
    }
    frames(2);
    EXPECT_EQ(sceneName(), "LibraryView");
    EXPECT_TRUE(events("replace").empty());
    EXPECT_EQ(room->libraryStage, LibraryView::kClosed);
}

}  // namespace
