#include "levels/library/LibraryView.h"

#include <string>

#include "app/CharacterArt.h"
#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

using engine::Vec2;
namespace act = engine::act;

const app::StateTable<LibraryView> LibraryView::kStates = {
    {"libraryStage", &LibraryView::libraryStage},
};

namespace {

using app::Art;
using enum app::Kind;
using S = app::Scale;
using L = LibraryView;

constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kSeat{528, 246};
constexpr Vec2 kHalf{0.5f, 0.5f};  // the seated character: half the mean scale
constexpr float kPulseStep = 0.2f;
constexpr float kPulseLow = 0.8f;
constexpr const char* kBlink = "Eye_Animation";

// The arrow's beat and a shelf button's press: down to 0.8 of the mean scale and back.
engine::TimedAction* pulse(float mean) {
    return act::sequence(
        {act::scaleTo(kPulseStep, kPulseLow * mean), act::scaleTo(kPulseStep, mean)});
}

// One of the eight seated classmates; each row draws its own number, so both may be the same.
std::string randomClassmate() {
    return "Sitting_Character_" + std::to_string(engine::random32() % 8 + 1) + ".png";
}

// Up to the caption, in creation order; the home button and the arrow follow. The character's
// files depend on `Which_Character`, the classmates on the random source (a braced list is
// evaluated in order: classmate 1 draws first).
app::Rows<L> roomRows() {
    // clang-format off
    return {
        {Sprite, {},                      "LibraryView_bg.png",                 kCentre,      S::Fit},
        {Sprite, &L::cupboard,            "bg_cupboard.png",                    {547, 384},   S::Fit},
        {Sprite, {},                      "Sitting_Character_Chair.png",        {529, 255},   S::Fit},
        {Sprite, {},                      app::artFile(Art::DressBody),         kSeat,        S::Mean, 0, {.times = kHalf}},
        {Sprite, {},                      app::artFile(Art::DressFace),         kSeat,        S::Mean, 0, {.times = kHalf}},
        {Sprite, &L::characterEyes,       app::artFile(Art::DressEyes, 1),      kSeat,        S::Mean, 0, {.times = kHalf}},
        {Sprite, {},                      app::artFile(Art::Uniform),           kSeat,        S::Mean, 0, {.times = kHalf}},
        {Sprite, {},                      app::artFile(Art::UniformShoes),      kSeat,        S::Mean, 0, {.times = kHalf}},
        {Sprite, {},                      "bg_table.png",                       {523, 159},   S::Fit},
        {Sprite, {},                      "bg_wall-watch.png",                  {587, 612},   S::Fit},
        {Sprite, {},                      "bg_watch-stick.png",                 {577, 612},   S::Fit},
        {Sprite, {},                      "bg_watch-stick-2.png",               {598, 612},   S::Fit},
        {Sprite, {},                      "bg_switch.png",                      {957, 382},   S::Fit},
        {Sprite, &L::classmate1,          randomClassmate(),                    {395, 173},   S::Fit},
        {Sprite, &L::classmate2,          randomClassmate(),                    {666, 183},   S::Fit},
        {Sprite, &L::shelfPanel,          "Button_self.png",                    app::kParked, S::Fit},
        {Sprite, &L::animalBookButton,    "Button_name-of-animal.png",          app::kParked, S::Fit},
        {Sprite, &L::puzzleButton,        "Button_puzzle.png",                  app::kParked, S::Fit},
        {Sprite, &L::spellingBookButton,  "Button_spelling.png",                app::kParked, S::Fit},
        {Label,  &L::tapLabel,            "Tap On CupBoard",                    {508, 650},   S::Fit,  0, {}, {.font = "Verdana", .size = 50}},
    };
    // clang-format on
}

// clang-format off
const app::Rows<L> kArrowRows = {
    {Sprite, &L::libraryArrow,        "arrow.png",                          {552, 530},   S::Fit},
};

// Where the shelf and its buttons stand once the cupboard is open; the puzzle button lies
// exactly over the shelf, drawn above it.
const struct OpenPlace {
    engine::Sprite* L::*node;
    Vec2 position;
} kOpenPlaces[] = {
    {&L::shelfPanel,         {512, 374}},
    {&L::animalBookButton,   {139, 378}},
    {&L::puzzleButton,       {512, 374}},
    {&L::spellingBookButton, {880, 374}},
};

// The shelf's buttons, in the order they are tested, and the activity each opens.
const struct ShelfButton {
    engine::Sprite* L::*button;
    const char* screen;
} kShelf[] = {
    {&L::animalBookButton,   "Animal_Name_Book"},
    {&L::puzzleButton,       "Birds_Puzzle"},
    {&L::spellingBookButton, "Spelling_Book"},
};
// clang-format on

}  // namespace

bool LibraryView::init() {
    if (!prologue()) return false;
    libraryStage = kClosed;

    app::build(*this, roomRows());
    addHomeButton();
    app::build(*this, kArrowRows);
    pulseArrow();
    schedule(kBlink, app::kBlinkInterval, [this](float dt) { Eye_Animation(dt); });
    if (Check_Library_View == kOpen) openCupboard(false);

    epilogue();
    return true;
}

void LibraryView::pulseArrow() { libraryArrow->runAction(act::repeatForever(pulse(meanScale()))); }

void LibraryView::Eye_Animation(float) { app::blinkEyes(characterEyes, Art::DressEyes); }

void LibraryView::openCupboard(bool remember) {
    tapLabel->setVisible(false);
    for (const OpenPlace& place : kOpenPlaces)
        (this->*place.node)->setPosition(design(place.position));
    libraryStage = kOpen;
    if (remember) Check_Library_View = kOpen;
    // Its pulse goes on unseen.
    libraryArrow->setVisible(false);
    libraryArrow->setPosition(design(app::kParked));
}

bool LibraryView::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    if (libraryStage != kOpen) return true;
    for (const ShelfButton& shelf : kShelf) {
        engine::Sprite* button = this->*shelf.button;
        // Another change of screen won this frame: this button does not pulse.
        if (!inside(button, p) || !mayGoTo(shelf.screen)) continue;
        button->runAction(pulse(meanScale()));
        goTo(shelf.screen);
    }
    return true;
}

void LibraryView::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    if (libraryStage == kClosed && inside(cupboard, p)) openCupboard(true);
}
