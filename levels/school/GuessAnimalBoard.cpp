/*
 * Builds ten groups of nine sprites once, then moves and hides them: the group at `animalIndex`
 * sits at its home places while the others stay parked. Entering and paging share one path: let
 * go, open, park everything, show one animal. A drag runs from touchBegan through touchMoved,
 * which may end in solve(), to touchEnded. `puzzleOpen` drops to 0 on solving, which blocks
 * picking up and putting home until an animal is shown again. The sprites are used without null
 * tests, so Create_Guess_Animal_View() has to run first.
 */
#include "levels/school/GuessAnimalBoard.h"

#include <string>

#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"

const app::StateTable<GuessAnimalBoard> GuessAnimalBoard::kStates = {
    {"animalIndex", &GuessAnimalBoard::animalIndex},
    {"selectedPiece", &GuessAnimalBoard::selectedPiece},
    {"puzzleOpen", &GuessAnimalBoard::puzzleOpen},
};

namespace {

using engine::Vec2;
using G = GuessAnimalBoard;
namespace act = engine::act;

struct Animal {
    const char* gap;
    const char* whole;
    const char* pieces[G::kPieces];
    // Counts from 1, like the `i` of piece(k, i), so it compares directly with `selectedPiece`.
    // For the cow it is 2, whose picture is pieces[1], Picture_Cow4.png.
    int rightPiece;
    // Design heights of piece 3 and its dot at rest, the only places that differ between animals.
    // The cow has 290 and 260, but a drag puts both at the finger, so the difference plays no part
    // in the gap test.
    float piece3Y, dot3Y;
};

// clang-format off
const Animal kAnimalTable[G::kAnimals] = {
    {"Picture_ButterFly_Main.png", "Picture_ButterFly5.png", {"Picture_ButterFly2.png", "Picture_ButterFly4.png", "Picture_ButterFly6.png"}, 3, 245, 245},
    {"Picture_Cow_Main.png",       "Picture_Cow3.png",       {"Picture_Cow2.png",       "Picture_Cow4.png",       "Picture_Cow6.png"},       2, 290, 260},
    {"Picture_Dog_Main.png",       "Picture_Dog5.png",       {"Picture_Dog2.png",       "Picture_Dog4.png",       "Picture_Dog6.png"},       3, 290, 260},
    {"Picture_Eail_Main.png",      "Picture_Eail5.png",      {"Picture_Eail2.png",      "Picture_Eail4.png",      "Picture_Eail6.png"},      3, 290, 260},
    {"Picture_Frog_Main.png",      "Picture_Frog1.png",      {"Picture_Frog2.png",      "Picture_Frog4.png",      "Picture_Frog6.png"},      1, 290, 260},
    {"Picture_Giraf_Main.png",     "Picture_Giraf5.png",     {"Picture_Giraf2.png",     "Picture_Giraf4.png",     "Picture_Giraf6.png"},     3, 315, 260},
    {"Picture_Bee_Main.png",       "Picture_Bee5.png",       {"Picture_Bee2.png",       "Picture_Bee4.png",       "Picture_Bee6.png"},       3, 315, 260},
    {"Picture_Rebit_Main.png",     "Picture_Rebit_1.png",    {"Picture_Rebit_2.png",    "Picture_Rebit_4.png",    "Picture_Rebit_6.png"},    1, 315, 260},
    {"Picture_Snake_Main.png",     "Picture_Snake_5.png",    {"Picture_Snake_2.png",    "Picture_Snake_4.png",    "Picture_Snake_6.png"},    3, 315, 260},
    {"Picture_StarFish_Main.png",  "Picture_StarFish_5.png", {"Picture_StarFish_2.png", "Picture_StarFish_4.png", "Picture_StarFish_6.png"}, 3, 315, 260},
};
// clang-format on

constexpr const char* kDot = "red_dot.png";
constexpr Vec2 kPictureHome{320, 420};
constexpr Vec2 kPiece1Home{640, 570};
constexpr Vec2 kPiece2Home{815, 415};
constexpr float kPiece3X = 617;
constexpr float kSolvedSlide = 250;
constexpr float kFireworksY = 400;
constexpr int kAnimalZ = 5, kFireworksZ = 15;

// `k` runs from 1 to kAnimals and is not checked; 0 would read in front of the table.
const Animal& animal(int k) { return kAnimalTable[k - 1]; }

// Any `i` other than 1 or 2 counts as piece 3.
Vec2 pieceHome(int k, int i) {
    if (i == 1) return kPiece1Home;
    if (i == 2) return kPiece2Home;
    return {kPiece3X, animal(k).piece3Y};
}
Vec2 dotHome(int k, int i) { return i == 3 ? Vec2{kPiece3X, animal(k).dot3Y} : pieceHome(k, i); }

// One group in the order of its roles: gap picture, whole picture, target dot, then each piece
// followed by its dot. All parked; the whole picture and the dots hidden.
app::Rows<G> groupRows(int k) {
    using enum app::Kind;
    using S = app::Scale;
    const Animal& a = animal(k);
    const size_t n = size_t(k - 1);
    const app::StartState hidden{.visible = false};
    // Has to give the same index as slot(), or piece(k, i) would return another animal's sprite.
    // Animal 2, piece 3: n = 1, so 1 * 3 + 2 = 5.
    auto piece = [&](int i) { return size_t(n * G::kPieces + (i - 1)); };
    // clang-format off
    return {
        {Sprite, {&G::gapPictures, n},   a.gap,       app::kParked, S::Fit, kAnimalZ},
        {Sprite, {&G::wholePictures, n}, a.whole,     app::kParked, S::Fit, kAnimalZ, hidden},
        {Sprite, {&G::targetDots, n},    kDot,        app::kParked, S::Fit, kAnimalZ, hidden},
        {Sprite, {&G::pieces, piece(1)},    a.pieces[0], app::kParked, S::Fit, kAnimalZ},
        {Sprite, {&G::pieceDots, piece(1)}, kDot,        app::kParked, S::Fit, kAnimalZ, hidden},
        {Sprite, {&G::pieces, piece(2)},    a.pieces[1], app::kParked, S::Fit, kAnimalZ},
        {Sprite, {&G::pieceDots, piece(2)}, kDot,        app::kParked, S::Fit, kAnimalZ, hidden},
        {Sprite, {&G::pieces, piece(3)},    a.pieces[2], app::kParked, S::Fit, kAnimalZ},
        {Sprite, {&G::pieceDots, piece(3)}, kDot,        app::kParked, S::Fit, kAnimalZ, hidden},
    };
    // clang-format on
}

}  // namespace

void GuessAnimalBoard::Create_Guess_Animal_View() {
    for (int k = 1; k <= kAnimals; ++k) app::build(hub, *this, groupRows(k));
}

// Works on all ten groups rather than the current one, so it needs no knowledge of which animal
// was shown before. Parking leaves visibility as it was, hence the separate hiding of a whole
// picture that solve() had shown.
void GuessAnimalBoard::Hide_All_Animal() {
    for (int k = 1; k <= kAnimals; ++k) {
        for (engine::Sprite* s : {gapPictures[k - 1], wholePictures[k - 1], targetDots[k - 1]})
            ClassView::park(s);
        for (int i = 1; i <= kPieces; ++i) {
            ClassView::park(piece(k, i));
            ClassView::park(pieceDot(k, i));
        }
        // A bounce still running would carry the whole picture off its place once shown again.
        wholePictures[k - 1]->stopAllActions();
        wholePictures[k - 1]->setVisible(false);
        targetDots[k - 1]->setVisible(false);
        pieceDot(k, 2)->setVisible(false);
        pieceDot(k, 3)->setVisible(false);
    }
}

void GuessAnimalBoard::enter(int) {
    letGo();
    // Set before showAnimal() reads it; leave() does not reset it, so each entry does.
    animalIndex = 1;
    puzzleOpen = 1;
    Hide_All_Animal();
    showAnimal(animalIndex);
}

void GuessAnimalBoard::leave(int) {
    letGo();
    Hide_All_Animal();
}

void GuessAnimalBoard::showPage(int) {
    // Another finger turned the page: the piece held belongs to the animal that went.
    letGo();
    // A solved puzzle left this at 0, and without the reset the pieces of the new animal could not
    // be picked up.
    puzzleOpen = 1;
    Hide_All_Animal();
    showAnimal(animalIndex);
}

// Brings in one group without clearing away another, so callers run Hide_All_Animal() first. It
// undoes what solve() did to the gap picture, the pieces and the whole picture.
void GuessAnimalBoard::showAnimal(int k) {
    wholePictures[k - 1]->setVisible(false);
    gapPictures[k - 1]->setVisible(true);
    for (int i = 1; i <= kPieces; ++i) piece(k, i)->setVisible(true);
    putHome(k);
}

void GuessAnimalBoard::putHome(int k) {
    // A slide still running would overwrite the position set below on its next step.
    wholePictures[k - 1]->stopAllActions();
    for (engine::Sprite* s : {gapPictures[k - 1], wholePictures[k - 1], targetDots[k - 1]})
        s->setPosition(hub.design(kPictureHome));
    for (int i = 1; i <= kPieces; ++i) {
        piece(k, i)->setPosition(hub.design(pieceHome(k, i)));
        pieceDot(k, i)->setPosition(hub.design(dotHome(k, i)));
    }
}

// Both fields change together: a finger left over without a piece, or a piece without its finger,
// would break the test in holds().
void GuessAnimalBoard::letGo() {
    selectedPiece = 0;
    holdingFinger = kNoFinger;
}

// False for a null touch and when nothing is held, so callers need no check of their own.
bool GuessAnimalBoard::holds(const engine::Touch* touch) const {
    return selectedPiece != 0 && touch && touch->id() == holdingFinger;
}

void GuessAnimalBoard::touchBegan(engine::Touch* touch, engine::Vec2 p) {
    if (!touch) return;
    if (selectedPiece != 0) {
        // While one finger holds a piece, the others pick nothing up.
        if (touch->id() != holdingFinger) return;
        // The holding finger down again: its last touch ended unseen, so it lets go first.
        touchEnded(touch, p);
    }
    letGo();
    // After solving, the pieces are hidden but still have positions that a touch could hit.
    if (puzzleOpen != 1) return;
    // Where pieces overlap, the lowest number wins.
    for (int i = 1; i <= kPieces; ++i)
        if (ClassView::inside(piece(animalIndex, i), p)) {
            selectedPiece = i;
            holdingFinger = touch->id();
            return;
        }
}

void GuessAnimalBoard::touchMoved(engine::Touch* touch, engine::Vec2 p) {
    if (!holds(touch)) return;
    const int s = selectedPiece;
    const int k = animalIndex;
    // The piece's centre jumps to the finger, with no offset kept from where it was grabbed. Its
    // hidden dot goes along, because the gap test compares dots, not pictures.
    piece(k, s)->setPosition(p);
    pieceDot(k, s)->setPosition(p);
    // A wrong piece is never tested against the gap.
    if (s == animal(k).rightPiece && ClassView::overlap(pieceDot(k, s), targetDots[k - 1]))
        solve(k);
}

// Reached from touchMoved, so the puzzle completes as soon as the dots overlap, without waiting
// for the finger to lift.
void GuessAnimalBoard::solve(int k) {
    for (int i = 1; i <= kPieces; ++i) {
        piece(k, i)->setVisible(false);
        pieceDot(k, i)->setVisible(false);
    }
    engine::Sprite* whole = wholePictures[k - 1];
    whole->setVisible(true);
    gapPictures[k - 1]->setVisible(false);
    // The whole picture has waited hidden at the same home as the gap picture, so the swap shows
    // no jump. With sx = 1 it then slides from x 320 to 570.
    const Vec2 at = whole->position();
    whole->runAction(act::bounceOut(act::moveTo(1, {at.x + kSolvedSlide * hub.sx, at.y})));
    letGo();
    // The finger is still down at this point. When it lifts, touchEnded sees 0 and skips
    // putHome(), which would otherwise stop the slide and pull the picture back.
    puzzleOpen = 0;
    // Runs on the hub, so stopping the whole picture's actions does not cancel it. The effects
    // start 0.3 s into the 1 s slide.
    hub.runAction(
        act::sequence({act::delay(0.3f), act::call([this] { Guess_Animal_Particle(); })}));
}

void GuessAnimalBoard::touchEnded(engine::Touch* touch, engine::Vec2) {
    // Another finger lifting leaves the held piece where its own finger has it.
    if (selectedPiece != 0 && !holds(touch)) return;
    // An unsolved release sends all the pieces home, the right one included if it never met the
    // gap.
    if (puzzleOpen == 1) putHome(animalIndex);
    letGo();
}

void GuessAnimalBoard::Guess_Animal_Particle() {
    hub.playEffect("completed_sound.mp3");
    auto* fireworks = engine::ParticleSystem::create("Fireworks.plist");
    fireworks->setPosition(hub.windowSize.width / 2, kFireworksY * hub.sy);
    fireworks->setScale(hub.sx, hub.sy);
    hub.addChild(fireworks, kFireworksZ);
}
