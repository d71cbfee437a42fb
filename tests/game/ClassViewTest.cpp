// The classroom board hub: its buttons at the design size and another window size, the button
// sound, switching and paging with boards plugged in (stand-in boards that record what the hub
// asks of them), touch routing, the back button and the back key.
#include <memory>
#include <string>
#include <vector>

#include "app/Layout.h"
#include "game/ScreenFixture.h"
#include "levels/school/ClassBoard.h"
#include "levels/school/ClassView.h"

namespace {

using engine::Vec2;

// Tests the hub apart from its real boards: the fixture swaps the hub's board maker for one that
// returns recording boards, and these write each call they get into one shared log. A test presses
// buttons or touches the screen and compares the log, which shows both which boards were called
// and in what order. The maker has to be in place before the hub is shown, and the log is cleared
// after opening so that it holds only what the test itself caused. Button places, sounds and scene
// changes are read from the hub and the fixture.
constexpr const char* kThumb = "Thumb_Sound.mp3";

// A board that serves some modes, pages `count` items and writes every call into a shared log.
class RecordingBoard : public ClassBoard {
  public:
    // The log is kept by reference and must outlive the board. In the initializer list the names
    // in brackets are the parameters, which hide the members of the same name.
    RecordingBoard(ClassView& hub, std::string name, std::vector<int> modes, int count,
                   std::vector<std::string>& log)
        : ClassBoard(hub), name(std::move(name)), modes(std::move(modes)), count(count), log(log) {}

    // Decides the hub's treatment of the board: one that serves the mode is entered and gets the
    // touches, one that does not is told to leave.
    bool serves(int mode) const override {
        for (int m : modes)
            if (m == mode) return true;
        return false;
    }
    void build() override {
        note("build");
        // Makes the table's sprites as children of the hub, while the pointers to them are stored
        // in this board's members.
        app::build(hub, *this, kRows);
    }
    void buildAfterMenu() override { note("buildAfterMenu"); }
    void ready() override { note("ready"); }
    void enter(int mode) override {
        note("enter " + std::to_string(mode));
        // Back to the first page, so a board that is entered again starts over.
        index = 1;
    }
    // The mode is the one being entered, not the one left: going from 1 to 3 logs "leave 3".
    void leave(int mode) override { note("leave " + std::to_string(mode)); }
    void arrowPressed(int mode) override { note("arrow " + std::to_string(mode)); }
    // Hands out the address of index, so the hub does the stepping itself. A count of 0 gives
    // empty Pages, which tells the hub there is nothing to page.
    Pages pages(int) override { return count ? Pages{&index, count} : Pages{}; }
    void showPage(int mode) override {
        // The index has already been moved when this is called: the first press of the next arrow
        // on the picture board logs "page 3 2".
        note("page " + std::to_string(mode) + " " + std::to_string(index));
    }
    void touchBegan(engine::Touch*, Vec2 p) override { note("began", p); }
    void touchMoved(engine::Touch*, Vec2 p) override { note("moved", p); }
    void touchEnded(engine::Touch*, Vec2 p) override { note("ended", p); }
    std::vector<engine::Layer::StateNumber> states() const override {
        return stateNumbersOf(*this, kStates);
    }

    std::string name;
    std::vector<int> modes;
    int count;
    std::vector<std::string>& log;
    // Pages count from 1 up to and including count.
    int index = 1;
    // Null until build() has run.
    engine::Sprite* mark = nullptr;

    static const app::StateTable<RecordingBoard> kStates;
    static const app::Rows<RecordingBoard> kRows;

  private:
    void note(const std::string& what) { log.push_back(name + " " + what); }
    void note(const std::string& what, Vec2 p) {
        // Coordinates are cut to whole numbers, which loses nothing for the whole-numbered points
        // used in these tests.
        note(what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

const app::StateTable<RecordingBoard> RecordingBoard::kStates = {
    {"recordedIndex", &RecordingBoard::index},
};
const app::Rows<RecordingBoard> RecordingBoard::kRows = {
    {app::Kind::Sprite, &RecordingBoard::mark, "red_dot.png", app::kParked, app::Scale::Fit, 5},
};

// At namespace scope because the maker receives only the hub and could not be given a log. It
// outlives single tests, so the fixture clears it.
std::vector<std::string> boardLog;

// Drawing-like tools on 1 and 2 (no pages), a picture board on 3 with 10 pages, a number-like
// board on 1 with 50.
std::vector<std::unique_ptr<ClassBoard>> recordingBoards(ClassView& hub) {
    // The order tools, picture, numbers fixes the order of the log lines and the positions in the
    // hub's state numbers. Mode 1 is served by two boards on purpose, to show that both are
    // called.
    std::vector<std::unique_ptr<ClassBoard>> boards;
    boards.push_back(
        std::make_unique<RecordingBoard>(hub, "tools", std::vector{1, 2}, 0, boardLog));
    boards.push_back(
        std::make_unique<RecordingBoard>(hub, "picture", std::vector{3}, 10, boardLog));
    boards.push_back(
        std::make_unique<RecordingBoard>(hub, "numbers", std::vector{1}, 50, boardLog));
    return boards;
}

std::vector<std::unique_ptr<ClassBoard>> noBoards(ClassView&) { return {}; }

// This and the next helper are not opposites: a button that is hidden but still enabled, or the
// reverse, satisfies neither, so a half-finished switch fails either check.
bool shown(const engine::ImageButton* b) { return b->isVisible() && b->isEnabled(); }
bool hiddenAndDisabled(const engine::ImageButton* b) { return !b->isVisible() && !b->isEnabled(); }

class ClassViewTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        boardLog.clear();
        // Must precede any show<ClassView>(), as the hub makes its boards while it is being shown.
        ClassView::boardMaker = &recordingBoards;
    }
    void TearDown() override {
        // The maker is static and would otherwise stay replaced for later tests that show the hub
        // with its real boards.
        ClassView::boardMaker = &ClassView::classBoards;
        ScreenFixture::TearDown();
    }
    // Clears the log and sets the mark after the first frame, so the build calls and the opening
    // sound are not counted in the test.
    ClassView* opened() {
        auto* hub = show<ClassView>();
        frames(1);
        boardLog.clear();
        mark();
        return hub;
    }
    void press(engine::ImageButton* button) {
        tapNode(button);
        frames(1);
    }
    // Window position of a menu button: the menu stands at the window centre.
    static Vec2 windowPosition(const engine::ImageButton* b) {
        return b->parent()->toWorldSpace(b->position());
    }
};

// Tag and offset belong to the button; the offset is measured from the window centre, before the
// extra 80 points upwards.
struct ButtonRow {
    engine::ImageButton* ClassView::*member;
    const char* image;
    int tag;
    Vec2 offset;  // X, Y in design units
};
// At the design size the numbers button stands at 512 - 267 = 245 and 384 + 234 + 80 = 698; the
// arrows get the same 80, so they are at 384 - 6 + 80 = 458.
const ButtonRow kButtons[] = {
    {&ClassView::numbersButton, "Board_123Button.png", 101, {-267, 234}},
    {&ClassView::lettersButton, "Board_ABCButton.png", 102, {-122, 234}},
    {&ClassView::pictureButton, "Board_PicturePuzzle.png", 103, {23, 234}},
    {&ClassView::spellButton, "Board_SpellOut.png", 104, {169, 234}},
    {&ClassView::backButton, "WV_Button_PrevView.png", 107, {-413, 234}},
    {&ClassView::nextButton, "next_btn_onboard.png", 109, {454, -6}},
    {&ClassView::prevButton, "prev_btn_onboard.png", 110, {-457, -6}},
};

TEST_F(ClassViewTest, OpensOnTheNumberBoardWithItsSevenButtons) {
    auto* hub = show<ClassView>();
    // Checked before any frame has run: the greeting sounds during the opening itself.
    EXPECT_EQ(playCount("Numbers_Sound_1.mp3"), 1);
    frames(1);  // the entry animations of duration 0 are done in the first frame
    EXPECT_EQ(state("boardMode"), ClassView::kNumberBoard);
    EXPECT_EQ(hub->classBackground->imageName(), "ClassView_Bg.png");
    EXPECT_EQ(hub->classBackground->position(), Vec2(512, 384));
    EXPECT_EQ(hub->classBackground->localZOrder(), 0);
    EXPECT_EQ(hub->boardMenu->localZOrder(), 15);
    EXPECT_EQ(hub->boardMenu->position(), Vec2(512, 384));
    // Matched to kButtons by index, so both lists have to keep the same order.
    const Vec2 atDesignSize[] = {{245, 698}, {390, 698}, {535, 698}, {681, 698},
                                 {99, 698},  {966, 458}, {55, 458}};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonRow& row = kButtons[i];
        const engine::ImageButton* b = hub->*row.member;
        EXPECT_EQ(b->imageName(), row.image);
        EXPECT_EQ(b->tag(), row.tag);
        EXPECT_EQ(b->scale(), 1.0f);
        EXPECT_EQ(windowPosition(b), atDesignSize[i]) << row.image;
        EXPECT_EQ(b->parent(), hub->boardMenu);
    }
    for (auto* b : {hub->numbersButton, hub->lettersButton, hub->pictureButton, hub->spellButton,
                    hub->backButton, hub->nextButton})
        EXPECT_TRUE(shown(b));
    // The hub opens on a first page, with nothing before it.
    EXPECT_TRUE(hiddenAndDisabled(hub->prevButton));
    EXPECT_EQ(hostCount("showInterstitialAd"), 0);
    EXPECT_EQ(events("analytics").at(0).fields.value("screen", ""), "mapleday : ClassView");
}

// The 80 points above the scaled offset are window points: not scaled with the window.
TEST_F(ClassViewTest, TopButtonsSitEightyWindowPointsAboveTheScaledOffset) {
    auto& d = engine::Director::instance();
    // The two axes get different factors, 1.25 and 0.78125, so a mix-up of sx and sy cannot go
    // unnoticed. Their mean is 1.015625.
    d.setSurfaceSize({1280, 600});
    d.setDesignResolution({1280, 600});
    auto* hub = show<ClassView>();
    frames(1);
    const float sx = 1280.0f / 1024, sy = 600.0f / 768, mean = (sx + sy) / 2;
    for (const ButtonRow& row : kButtons) {
        const engine::ImageButton* b = hub->*row.member;
        EXPECT_FLOAT_EQ(b->position().x, row.offset.x * sx) << row.image;
        EXPECT_FLOAT_EQ(b->position().y, row.offset.y * sy + 80) << row.image;
        // Buttons scale by the mean on both axes and keep their proportions, while the background
        // below is stretched by each axis's own factor.
        EXPECT_FLOAT_EQ(b->scale(), mean) << row.image;
    }
    // 234 x 600 / 768 + 80 from the centre: 80 higher than 234 x sy, not 80 x sy higher
    EXPECT_FLOAT_EQ(windowPosition(hub->numbersButton).y, 300 + 182.8125f + 80);
    EXPECT_FLOAT_EQ(hub->classBackground->scaleX(), sx);
    EXPECT_FLOAT_EQ(hub->classBackground->scaleY(), sy);
}

TEST_F(ClassViewTest, BoardsAreBuiltInTheirOrderAroundTheMenu) {
    auto* hub = show<ClassView>();
    // Three passes over the boards instead of three calls per board: by the time ready() runs,
    // every board has its nodes and the menu exists. Opening logs no enter, although the number
    // board is the one shown.
    EXPECT_EQ(boardLog, (std::vector<std::string>{"tools build", "picture build", "numbers build",
                                                  "tools buildAfterMenu", "picture buildAfterMenu",
                                                  "numbers buildAfterMenu", "tools ready",
                                                  "picture ready", "numbers ready"}));
    // a board's nodes go into the hub's layer, at their own z
    auto* tools = hub->board<RecordingBoard>();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->mark->parent(), hub);
    EXPECT_EQ(tools->mark->localZOrder(), 5);
    // the boards' state numbers come after the hub's
    const auto numbers = hub->stateNumbers();
    // One number from the hub and one from each of the three boards. The boards' numbers share a
    // name, so they can be told apart only by position.
    ASSERT_EQ(numbers.size(), 4u);
    EXPECT_STREQ(numbers[0].name, "boardMode");
    EXPECT_STREQ(numbers[1].name, "recordedIndex");
}

TEST_F(ClassViewTest, EveryButtonPlaysTheThumbSoundFirst) {
    for (const ButtonRow& row : kButtons) {
        // A new hub for each button, since the back button leaves the screen and others change the
        // board.
        auto* hub = opened();
        engine::ImageButton* b = hub->*row.member;
        // the previous arrow shows once the next arrow has been pressed
        if (row.tag == 110) {
            press(hub->nextButton);
            // Marks again so that the sound of the preparatory press is not counted.
            mark();
        }
        press(b);
        const auto sounds = played();
        ASSERT_FALSE(sounds.empty()) << row.image;
        // First in the list, because the board entered may add a sound of its own after it.
        EXPECT_EQ(sounds.front(), kThumb) << row.image;
        EXPECT_EQ(playCount(kThumb), 1) << row.image;
    }
}

TEST_F(ClassViewTest, EnteringABoardLeavesTheOthersThenEntersItsOwn) {
    auto* hub = opened();
    // Moves off the first page so that the previous arrow is visible, and entering a board then
    // has something to hide.
    press(hub->nextButton);
    ASSERT_TRUE(shown(hub->prevButton));
    boardLog.clear();
    press(hub->pictureButton);
    EXPECT_EQ(state("boardMode"), ClassView::kPictureBoard);
    // Leaves come before enters, so nodes shared between boards would end as the entered board
    // sets them. Boards that do not serve the new mode get the leave.
    EXPECT_EQ(boardLog,
              (std::vector<std::string>{"tools leave 3", "numbers leave 3", "picture enter 3"}));
    EXPECT_TRUE(hiddenAndDisabled(hub->prevButton));
    EXPECT_TRUE(shown(hub->nextButton));

    boardLog.clear();
    press(hub->numbersButton);
    EXPECT_EQ(state("boardMode"), ClassView::kNumberBoard);
    // The leave goes out whether or not the board was shown: repeating this press below logs
    // "picture leave 1" again, so leave() has to tolerate being called twice.
    EXPECT_EQ(boardLog,
              (std::vector<std::string>{"picture leave 1", "tools enter 1", "numbers enter 1"}));
    // entering the board shown already starts it over
    boardLog.clear();
    press(hub->numbersButton);
    EXPECT_EQ(boardLog,
              (std::vector<std::string>{"picture leave 1", "tools enter 1", "numbers enter 1"}));
    press(hub->lettersButton);
    EXPECT_EQ(state("boardMode"), ClassView::kLetterBoard);
    press(hub->spellButton);
    EXPECT_EQ(state("boardMode"), ClassView::kSpellBoard);
}

TEST_F(ClassViewTest, ArrowsStepThroughTheBoardShownAndStopAtBothEnds) {
    auto* hub = opened();
    press(hub->pictureButton);
    boardLog.clear();
    press(hub->nextButton);
    // The arrow press is announced to every board, even those not shown, before the page changes;
    // showPage then goes only to the board that pages.
    EXPECT_EQ(boardLog, (std::vector<std::string>{"tools arrow 3", "picture arrow 3",
                                                  "numbers arrow 3", "picture page 3 2"}));
    EXPECT_TRUE(shown(hub->prevButton));
    // The first press led to page 2, so these seven lead to 9.
    for (int k = 3; k <= 9; ++k) press(hub->nextButton);
    // A lookup by name finds the first of the equally named numbers, that of the tools board; the
    // picture board is therefore read by position.
    EXPECT_EQ(state("recordedIndex"), 1);  // the tools page nothing
    // one before the end and at the end (state numbers: the hub's, then tools, picture, numbers)
    EXPECT_EQ(*hub->stateNumbers()[2].value, 9);
    EXPECT_TRUE(shown(hub->nextButton));
    press(hub->nextButton);
    EXPECT_EQ(*hub->stateNumbers()[2].value, 10);
    EXPECT_TRUE(hiddenAndDisabled(hub->nextButton));
    // a hidden arrow cannot be pressed: the touch goes to the board beneath
    boardLog.clear();
    mark();
    // The centre of the next arrow at the design size.
    tap(966, 458);
    frames(1);
    EXPECT_EQ(boardLog,
              (std::vector<std::string>{"picture began 966,458", "picture ended 966,458"}));
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(*hub->stateNumbers()[2].value, 10);

    press(hub->prevButton);
    EXPECT_TRUE(shown(hub->nextButton));
    // The press above went from 10 to 9, so these seven end on 2.
    for (int k = 8; k >= 2; --k) press(hub->prevButton);
    EXPECT_EQ(*hub->stateNumbers()[2].value, 2);
    EXPECT_TRUE(shown(hub->prevButton));
    press(hub->prevButton);
    EXPECT_EQ(*hub->stateNumbers()[2].value, 1);
    EXPECT_TRUE(hiddenAndDisabled(hub->prevButton));
    EXPECT_EQ(boardLog.back(), "picture page 3 1");
}

TEST_F(ClassViewTest, WithoutBoardsTheButtonsSwitchAndTheArrowsPageNothing) {
    // Replaces the maker set by the fixture, which is still in time because the hub is shown on
    // the next line.
    ClassView::boardMaker = &noBoards;
    auto* hub = opened();
    press(hub->nextButton);
    EXPECT_EQ(played(), std::vector<std::string>{kThumb});
    // Without pages the arrows keep their state: the next one does not disappear as it would at a
    // last page.
    EXPECT_TRUE(shown(hub->nextButton));
    EXPECT_TRUE(hiddenAndDisabled(hub->prevButton));
    press(hub->spellButton);
    EXPECT_EQ(state("boardMode"), ClassView::kSpellBoard);
    tap(500, 300);
    EXPECT_EQ(sceneName(), "ClassView");
}

TEST_F(ClassViewTest, TouchesGoToTheBoardsOfTheModeShown) {
    auto* hub = opened();
    down(300, 200);
    move(310, 205);
    up(320, 210);
    // Each phase reaches both boards serving mode 1, in board order, before the next phase begins.
    // The picture board serves only mode 3 and hears nothing.
    EXPECT_EQ(boardLog, (std::vector<std::string>{"tools began 300,200", "numbers began 300,200",
                                                  "tools moved 310,205", "numbers moved 310,205",
                                                  "tools ended 320,210", "numbers ended 320,210"}));
    EXPECT_EQ(hub->touchPoint, Vec2(320, 210));
    press(hub->pictureButton);
    boardLog.clear();
    // released with no move in between
    tap(400, 300);
    EXPECT_EQ(boardLog,
              (std::vector<std::string>{"picture began 400,300", "picture ended 400,300"}));
    // a touch on a menu button stays with the menu
    boardLog.clear();
    press(hub->pictureButton);
    // No "began" or "ended" appears, as the menu consumed the touch.
    EXPECT_EQ(boardLog,
              (std::vector<std::string>{"tools leave 3", "numbers leave 3", "picture enter 3"}));
}

TEST_F(ClassViewTest, BackButtonLeavesForTheBusRideAtOnce) {
    auto* hub = opened();
    press(hub->pictureButton);
    mark();
    tapNode(hub->backButton);
    // Holds before another frame has run, so the replacement is requested within the tap; the new
    // scene takes over only in the following frame.
    expectOneReplacement("GoToSchool");
    EXPECT_EQ(hostCount("showInterstitialAd"), 0);
    frames(1);
    EXPECT_EQ(sceneName(), "GoToSchool");
}

TEST_F(ClassViewTest, BackKeyDoesNothing) {
    opened();
    // Pressed once right after opening and once after more than a second, because the back key's
    // first second is a case of its own.
    backKey();
    advance(1.1);
    mark();
    backKey();
    advance(0.5);
    EXPECT_EQ(sceneName(), "ClassView");
    EXPECT_TRUE(events("replace").empty());
    EXPECT_TRUE(played().empty());
}

}  // namespace
