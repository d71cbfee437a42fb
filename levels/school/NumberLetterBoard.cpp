/*
 * Shows the number card or the pair of letter cards by changing the visibility and texture of
 * three sprites that are built once. The index belonging to the mode picks both picture and sound.
 * Entering starts at 1 without a pulse, while paging pulses the cards. Both end up copying the
 * cards into the drawing canvas, so texture, visibility and scale must be set before snapshot().
 */
#include "levels/school/NumberLetterBoard.h"

#include <string>

#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/texture/TextureCache.h"
#include "levels/school/DrawingBoard.h"

const app::StateTable<NumberLetterBoard> NumberLetterBoard::kStates = {
    {"numberIndex", &NumberLetterBoard::numberIndex},
    {"letterIndex", &NumberLetterBoard::letterIndex},
};

namespace {

using N = NumberLetterBoard;
namespace act = engine::act;

constexpr int kCardZ = 2;
constexpr float kPulseSeconds = 0.2f, kPulseSize = 1.2f;

// clang-format off
const app::Rows<N> kCardRows = {
    {app::Kind::Sprite, &N::numberCard,        "Puzzle123_1.png",         {512, 384}, app::Scale::Fit, kCardZ},
    {app::Kind::Sprite, &N::smallLetterCard,   "PuzzleABC_Small_1.png",   {680, 389}, app::Scale::Fit, kCardZ, {.visible = false}},
    {app::Kind::Sprite, &N::capitalLetterCard, "PuzzleABC_Capital_1.png", {327, 398}, app::Scale::Fit, kCardZ, {.visible = false}},
};
// clang-format on

std::string numbered(const char* stem, int n, const char* ext) {
    // No zero padding: 7 gives "Puzzle123_7.png" and 10 gives "Puzzle123_10.png".
    return stem + std::to_string(n) + ext;
}
std::string numberPicture(int n) { return numbered("Puzzle123_", n, ".png"); }
std::string numberSound(int n) { return numbered("Numbers_Sound_", n, ".mp3"); }
std::string capitalPicture(int n) { return numbered("PuzzleABC_Capital_", n, ".png"); }
std::string smallPicture(int n) { return numbered("PuzzleABC_Small_", n, ".png"); }
std::string letterSound(int n) { return numbered("Alphabet_Sound_", n, ".mp3"); }

}  // namespace

void NumberLetterBoard::buildAfterMenu() { app::build(hub, *this, kCardRows); }

// Hands out the address of the board's own index, so a step made through it is what showPage()
// then reads.
NumberLetterBoard::Pages NumberLetterBoard::pages(int mode) {
    if (mode == ClassView::kNumberBoard) return {&numberIndex, kNumbers};
    if (mode == ClassView::kLetterBoard) return {&letterIndex, kLetters};
    return {};
}

// Any mode other than the number board is treated as the letter board.
void NumberLetterBoard::showCards(int mode) {
    const bool numbers = mode == ClassView::kNumberBoard;
    numberCard->setVisible(numbers);
    smallLetterCard->setVisible(!numbers);
    capitalLetterCard->setVisible(!numbers);
    if (numbers) {
        numberCard->setTexture(hub.textures().add(numberPicture(numberIndex)));
    } else {
        capitalLetterCard->setTexture(hub.textures().add(capitalPicture(letterIndex)));
        smallLetterCard->setTexture(hub.textures().add(smallPicture(letterIndex)));
    }
}

void NumberLetterBoard::enter(int mode) {
    if (mode == ClassView::kNumberBoard) numberIndex = 1;
    if (mode == ClassView::kLetterBoard) letterIndex = 1;
    // A pulse from an arrow pressed just before would swell the copy for good.
    for (engine::Sprite* card : {numberCard, smallLetterCard, capitalLetterCard}) settle(card);
    showCards(mode);
    snapshot();
    hub.playEffect(mode == ClassView::kNumberBoard ? numberSound(1) : letterSound(1));
}

void NumberLetterBoard::leave(int) {
    for (engine::Sprite* card : {numberCard, smallLetterCard, capitalLetterCard})
        card->setVisible(false);
    // Both go back to 1, whichever board was shown.
    numberIndex = letterIndex = 1;
}

void NumberLetterBoard::showPage(int mode) {
    showCards(mode);
    if (mode == ClassView::kNumberBoard) {
        hub.playEffect(numberSound(numberIndex));
        pulse(numberCard);
    } else {
        hub.playEffect(letterSound(letterIndex));
        pulse(capitalLetterCard);
        pulse(smallLetterCard);
    }
    // Right after the pulse starts: the copy shows the card at the mean scale.
    snapshot();
}

// Grows the card to 1.2 times the mean scale and back, 0.4 s in all. Stopping the old pulse and
// resetting the scale first keeps quick presses from running two pulses at once or starting from a
// half-grown card.
void NumberLetterBoard::pulse(engine::Sprite* card) {
    const float mean = hub.meanScale();
    card->stopAllActions();
    card->setScale(mean);
    card->runAction(act::sequence(
        {act::scaleTo(kPulseSeconds, kPulseSize * mean), act::scaleTo(kPulseSeconds, mean)}));
}

// A card at rest is left alone: it has either its built scale or the mean scale its last pulse
// ended on.
void NumberLetterBoard::settle(engine::Sprite* card) {
    if (card->runningActionCount() == 0) return;
    card->stopAllActions();
    card->setScale(hub.meanScale());
}

void NumberLetterBoard::snapshot() {
    // Without a DrawingBoard in the hub there is no canvas to refresh, and the cards work on their
    // own.
    if (auto* tools = hub.board<DrawingBoard>()) tools->clearTexture();
}
