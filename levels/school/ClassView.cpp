/*
 * Runs the classroom screen as a switchboard: it builds the shared background and menu, and hands
 * the rest to a list of boards. Menu presses arrive in one handler, which switches boards, turns a
 * page or leaves the screen. The current mode links the parts: it picks which boards hear a touch
 * and which one the arrows page. Page numbers live in the boards and are changed here through a
 * pointer they lend.
 */
#include "levels/school/ClassView.h"

#include <algorithm>

#include "app/Layout.h"

const app::StateTable<ClassView> ClassView::kStates = {
    {"boardMode", &ClassView::boardMode},
};

// Creation goes through this pointer, so a different set of boards must be put here before init()
// runs.
ClassView::BoardMaker ClassView::boardMaker = &ClassView::classBoards;

namespace {

using enum app::Kind;
using S = app::Scale;
using CV = ClassView;

constexpr const char* kFirstNumberSound = "Numbers_Sound_1.mp3";
constexpr int kMenuZ = 15;
// The menu stands at the window centre; its buttons sit 80 window points (not scaled) higher
// than their scaled offsets.
constexpr engine::Vec2 kLift{0, 80};

// clang-format off
const app::Rows<CV> kBackgroundRows = {
    {Sprite, &CV::classBackground, "ClassView_Bg.png", {512, 384}, S::Fit, 0},
};

// The seven buttons share one handler that tells them apart by tag, so a new button needs its own
// tag and a case in Main_All_Buttons.
const app::Rows<CV> kMenuRows = {
    {Menu,   &CV::boardMenu,     "",                        {},          S::One,  kMenuZ},
    {Button, &CV::numbersButton, "Board_123Button.png",     {-267, 234}, S::Mean, 0, {.tag = CV::kNumbersTag, .unscaled = kLift},                   {.menu = &CV::boardMenu, .onPress = &CV::Main_All_Buttons}},
    {Button, &CV::lettersButton, "Board_ABCButton.png",     {-122, 234}, S::Mean, 0, {.tag = CV::kLettersTag, .unscaled = kLift},                   {.menu = &CV::boardMenu, .onPress = &CV::Main_All_Buttons}},
    {Button, &CV::pictureButton, "Board_PicturePuzzle.png", {23, 234},   S::Mean, 0, {.tag = CV::kPictureTag, .unscaled = kLift},                   {.menu = &CV::boardMenu, .onPress = &CV::Main_All_Buttons}},
    {Button, &CV::spellButton,   "Board_SpellOut.png",      {169, 234},  S::Mean, 0, {.tag = CV::kSpellTag,   .unscaled = kLift},                   {.menu = &CV::boardMenu, .onPress = &CV::Main_All_Buttons}},
    {Button, &CV::backButton,    "WV_Button_PrevView.png",  {-413, 234}, S::Mean, 0, {.tag = CV::kBackTag,    .unscaled = kLift},                   {.menu = &CV::boardMenu, .onPress = &CV::Main_All_Buttons}},
    {Button, &CV::nextButton,    "next_btn_onboard.png",    {454, -6},   S::Mean, 0, {.tag = CV::kNextTag,    .unscaled = kLift},                   {.menu = &CV::boardMenu, .onPress = &CV::Main_All_Buttons}},
    {Button, &CV::prevButton,    "prev_btn_onboard.png",    {-457, -6},  S::Mean, 0, {.visible = false, .tag = CV::kPrevTag, .unscaled = kLift}, {.menu = &CV::boardMenu, .onPress = &CV::Main_All_Buttons}},
};
// clang-format on

}  // namespace

bool ClassView::init() {
    if (!prologue()) return false;
    boardMode = kNumberBoard;
    // Every board exists before the first build(), but its nodes do not: the board built first
    // finds the others still without theirs.
    boards_ = boardMaker(*this);

    app::build(*this, kBackgroundRows);
    for (auto& b : boards_) b->build();
    playEffect(kFirstNumberSound);
    app::build(*this, kMenuRows);
    for (engine::ImageButton* button :
         {backButton, numbersButton, lettersButton, pictureButton, spellButton})
        Entry_Action::EntryAction(button, 0, 0, Entry_Action::DropIn);
    for (auto& b : boards_) b->buildAfterMenu();
    // The button's row only makes it invisible; this also disables it, as the screen opens on item
    // 1.
    showArrow(prevButton, false);
    for (auto& b : boards_) b->ready();

    epilogue();
    // A touch taken away (the system takes the gesture) lets go as a lift at its last point.
    touchListener->cancelled = [this](engine::Touch* t, engine::Event* e) { onTouchesEnded(t, e); };
    return true;
}

// Members are destroyed before base classes, so the boards go while the base part of this screen
// still stands.
ClassView::~ClassView() = default;

void ClassView::update(float) {}

void ClassView::onKeyReleased(int, engine::Event*) {}

// The old position is lost and visibility is untouched, so whoever brings the node back must place
// it again. Null is accepted.
void ClassView::park(engine::Node* node) {
    if (node) node->setPosition(app::kParked);
}

void ClassView::showArrow(engine::ImageButton* arrow, bool on) {
    if (!arrow) return;
    arrow->setVisible(on);
    arrow->setEnabled(on);
}

// The screen's own numbers come first, then those of each board in creation order.
std::vector<engine::Layer::StateNumber> ClassView::stateNumbers() const {
    auto numbers = Screen::stateNumbers();
    for (const auto& b : boards_)
        for (const auto& number : b->states()) numbers.push_back(number);
    return numbers;
}

void ClassView::Main_All_Buttons(engine::ImageButton* pressed) {
    playEffect(kButtonSound);
    if (!pressed) return;
    switch (pressed->tag()) {
        case kNumbersTag:
            chooseBoard(kNumberBoard);
            break;
        case kLettersTag:
            chooseBoard(kLetterBoard);
            break;
        case kPictureTag:
            chooseBoard(kPictureBoard);
            break;
        case kSpellTag:
            chooseBoard(kSpellBoard);
            break;
        case kBackTag:
            goTo("GoToSchool");
            break;
        case kNextTag:
            turnPage(+1);
            break;
        case kPrevTag:
            turnPage(-1);
            break;
        default:
            break;
    }
}

// The mode is written first, so a board reading it during leave() or enter() sees the new one. All
// leaving ends before any entering starts. A board serving both the old and the new mode gets no
// leave(): going from 1 to 2, the drawing tools get just enter(2).
void ClassView::chooseBoard(int mode) {
    boardMode = mode;
    showArrow(prevButton, false);
    showArrow(nextButton, true);
    for (auto& b : boards_)
        if (!b->serves(mode)) b->leave(mode);
    for (auto& b : boards_)
        if (b->serves(mode)) b->enter(mode);
}

// With 10 items at index 9, a step of +1 shows the previous arrow, stores 10 and hides the next
// arrow. The clamp keeps the index at 10 if another forward step still comes.
void ClassView::turnPage(int step) {
    for (auto& b : boards_) b->arrowPressed(boardMode);
    for (auto& b : boards_) {
        if (!b->serves(boardMode)) continue;
        const ClassBoard::Pages pages = b->pages(boardMode);
        if (!pages.index || pages.count < 1) continue;
        const bool forward = step > 0;
        showArrow(forward ? prevButton : nextButton, true);
        // A reference into the board's own member, so the new index is in place before showPage()
        // reads it.
        int& index = *pages.index;
        index = std::clamp(index + step, 1, pages.count);
        if (index == (forward ? pages.count : 1))
            showArrow(forward ? nextButton : prevButton, false);
        b->showPage(boardMode);
        return;
    }
}

// Boards are picked by the mode at the moment of each event. If the mode changes while a finger is
// down, the lift goes to the new mode's boards, which may not have seen it land.
bool ClassView::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = updateTouchPoint(touch);
    for (auto& b : boards_)
        if (b->serves(boardMode)) b->touchBegan(touch, p);
    return true;
}

void ClassView::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = updateTouchPoint(touch);
    for (auto& b : boards_)
        if (b->serves(boardMode)) b->touchMoved(touch, p);
}

// Cancelled touches come here too, so a board cannot tell them from a real lift.
void ClassView::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = updateTouchPoint(touch);
    for (auto& b : boards_)
        if (b->serves(boardMode)) b->touchEnded(touch, p);
}
