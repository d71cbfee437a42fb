/*
 * Keeps a word table and a keyboard layout and checks each touch against the word at wordIndex.
 * Create_Speelitout makes the nodes parked; enter places keys and picture, then setUpWord fills
 * the labels and restarts typing, as it does again whenever showPage runs. A touch goes from
 * touchBegan to acceptLetter and, after the last letter, to wordComplete. letterPosition ties
 * these together: it is the 1-based position of the next letter to type, and one past the word's
 * length once the word is finished.
 */
#include "levels/school/SpellOutBoard.h"

#include <vector>

#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/texture/TextureCache.h"

// The names and members that states() reads through stateNumbersOf.
const app::StateTable<SpellOutBoard> SpellOutBoard::kStates = {
    {"wordIndex", &SpellOutBoard::wordIndex},
    {"letterPosition", &SpellOutBoard::letterPosition},
};

namespace {

using engine::Vec2;
using B = SpellOutBoard;
namespace act = engine::act;

// One row per word, in page order: wordIndex 1 is APPLE, 15 is YEAR. A new row also needs kWords
// raised, and at most kLabels letters, since each letter takes one label.
struct Word {
    // Capitals A to Z only, because alphabetNumber turns each one into a key number.
    std::string letters;
    // Label centre or anchor x per letter in design units; setUpWord indexes it by letter, so it
    // needs at least as many entries as the word has letters.
    std::vector<float> labelX;
    const char* picture;
    const char* sound;
};

// clang-format off
const Word kWordTable[B::kWords] = {
    {"APPLE",  {430, 470, 510, 550, 590},      "SpellOut_Apple.png",  "SpeelOut_Apple_0001.mp3"},
    {"ANIMAL", {410, 460, 510, 560, 620, 670}, "SpellOut_Animal.png", "SpeelOut_Animal_0001.mp3"},
    {"BOY",    {480, 530, 580},                "SpellOut_Boy.png",    "SpeelOut_Boy_0001.mp3"},
    {"CAT",    {450, 495, 540},                "SpellOut_Cat.png",    "SpeelOut_Cat_0001.mp3"},
    {"DATE",   {450, 495, 540, 585},           "SpellOut_Date.png",   "SpeelOut_Date_0001.mp3"},
    {"DAY",    {480, 530, 580},                "SpellOut_Day.png",    "SpeelOut_Day_0001.mp3"},
    {"FATHER", {410, 455, 500, 545, 590, 635}, "SpellOut_Father.png", "SpeelOut_Father_0001.mp3"},
    {"GIRL",   {450, 490, 530, 570},           "SpellOut_Girl.png",   "SpeelOut_Girl_0001.mp3"},
    {"HOME",   {450, 500, 550, 600},           "SpellOut_Home.png",   "SpeelOut_Home_0001.mp3"},
    {"LION",   {450, 490, 535, 585},           "SpellOut_Lion.png",   "SpeelOut_Lion_0001.mp3"},
    {"MONTH",  {430, 485, 535, 585, 640},      "SpellOut_Month.png",  "SpeelOut_Month_0001.mp3"},
    {"MOTHER", {410, 465, 515, 565, 615, 665}, "SpellOut_Mother.png", "SpeelOut_Mother_0001.mp3"},
    {"NIGHT",  {410, 450, 490, 530, 570},      "SpellOut_Night.png",  "SpeelOut_Night_0001.mp3"},
    {"TIME",   {440, 485, 535, 588},           "SpellOut_Time.png",   "SpeelOut_Time_0001.mp3"},
    {"YEAR",   {440, 490, 540, 590},           "SpellOut_Year.png",   "SpeelOut_Year_0001.mp3"},
};

// Key n (1 = A) at its place on the keyboard, design units.
const Vec2 kKeyPlaces[B::kKeys] = {
    {181.58f, 375}, {261.35f, 375}, {331.23f, 375}, {399.16f, 375}, {465.15f, 375}, {530.97f, 375},
    {592.9f, 375},  {664.72f, 375}, {729.74f, 375}, {776.59f, 375}, {842.42f, 375},
    {184.5f, 286},  {261.35f, 286}, {337.23f, 286}, {401.27f, 286}, {468.06f, 286}, {527.08f, 286},
    {595.82f, 286}, {645.76f, 286}, {708.66f, 286}, {776.59f, 286}, {844.52f, 286},
    {404.18f, 203}, {478.12f, 203}, {538.91f, 203}, {602.95f, 203},
};
// clang-format on

constexpr float kLabelY = 457;
constexpr Vec2 kPicturePlace{518, 545};
constexpr int kSpellZ = 15;
constexpr const char* kError = "toing__for_error.mp3";
constexpr engine::Color3B kWhite{255, 255, 255};

// Takes a capital and gives 1 to 26: 'L' is 76 - 65 + 1 = 12, so its key is letterKeys[11] and its
// sound Alphabet_Sound_12.mp3.
int alphabetNumber(char letter) { return letter - 'A' + 1; }

std::string letterSound(int k) { return "Alphabet_Sound_" + std::to_string(k) + ".mp3"; }

// The keys, then the ten labels, then the picture: all parked, the labels hidden.
app::Rows<B> spellRows() {
    using enum app::Kind;
    using S = app::Scale;
    app::Rows<B> rows;
    // clang-format off
    for (size_t n = 0; n < B::kKeys; ++n)
        rows.push_back({Sprite, {&B::letterKeys, n},
                        "SpellingTypeButton_" + std::to_string(n + 1) + ".png", app::kParked,
                        S::Fit, kSpellZ});
    // The text "A" only fills the label until setUpWord gives it a letter of the word.
    for (size_t i = 0; i < B::kLabels; ++i)
        rows.push_back({Label, {&B::wordLetters, i}, "A", app::kParked, S::Fit, kSpellZ,
                        {.visible = false}, {.font = "CHUBBY", .size = 75}});
    rows.push_back({Sprite, &B::wordPicture, "SpellOut_Apple.png", app::kParked, S::Fit, kSpellZ});
    // clang-format on
    return rows;
}

}  // namespace

// Has to run before the board is entered or hidden: the node pointers start null and the other
// methods use them unchecked.
void SpellOutBoard::Create_Speelitout() { app::build(hub, *this, spellRows()); }

// An index outside 1..15 gives an empty word. That word is static because the method returns a
// reference, which must outlive the call.
const std::string& SpellOutBoard::currentWord() const {
    static const std::string kNone;
    return wordIndex >= 1 && wordIndex <= kWords ? kWordTable[wordIndex - 1].letters : kNone;
}

// The index is set first because Show_Speelitout reads it to choose the word.
void SpellOutBoard::enter(int) {
    wordIndex = 1;
    Show_Speelitout();
}

void SpellOutBoard::Show_Speelitout() {
    wordPicture->setPosition(hub.design(kPicturePlace));
    for (int n = 0; n < kKeys; ++n) letterKeys[n]->setPosition(hub.design(kKeyPlaces[n]));
    setUpWord(wordIndex);
}

// Covers all ten labels, not just the current word's, so nothing of a longer word stays visible
// when a shorter one follows, as from ANIMAL to BOY.
void SpellOutBoard::resetLabels() {
    letterPosition = 1;
    for (engine::Label* label : wordLetters) {
        label->setVisible(false);
        label->setColor(kWhite);
    }
}

void SpellOutBoard::setUpWord(int w) {
    resetLabels();
    // The labels are already reset here, so an index out of range leaves no letters showing and
    // the old picture in place.
    if (w < 1 || w > kWords) return;
    const Word& word = kWordTable[w - 1];
    // Labels past the word keep their old text and place, hidden.
    for (size_t i = 0; i < word.letters.size(); ++i) {
        wordLetters[i]->setText(std::string(1, word.letters[i]));
        wordLetters[i]->setPosition(hub.design({word.labelX[i], kLabelY}));
    }
    wordPicture->setTexture(hub.textures().add(word.picture));
}

// wordIndex is left as it is; enter puts it back to 1.
void SpellOutBoard::Hide_Speelitout() {
    resetLabels();
    for (engine::Sprite* key : letterKeys) ClassView::park(key);
    ClassView::park(wordPicture);
}

void SpellOutBoard::Spell_Out_Sound(int word) {
    if (word >= 1 && word <= kWords) hub.playEffect(kWordTable[word - 1].sound);
}

// Sorts a touch into three cases: the letter that is due, another letter of the word, or a key the
// word does not use. Keys are tested by position, and the word's own come first, so where two keys
// overlap the word's letter decides.
void SpellOutBoard::touchBegan(engine::Touch*, engine::Vec2 p) {
    const std::string& word = currentWord();
    const int n = int(word.size());
    auto keyHit = [&](int k) { return ClassView::inside(letterKeys[k - 1], p); };
    auto errorForEveryKeyHit = [&] {
        for (int k = 1; k <= kKeys; ++k)
            if (keyHit(k)) hub.playEffect(kError);
    };

    if (letterPosition == n + 1) errorForEveryKeyHit();

    // The word's own keys, each once, in the order the letters first appear.
    bool wordKeyHit = false;
    // Letters already tested, so a repeated one is tested once: APPLE tests A, P, L, E. The double
    // P still needs two touches, because each accepted touch moves letterPosition by one: 2 to 3,
    // then 3 to 4.
    std::string tried;
    for (char letter : word) {
        if (tried.find(letter) != std::string::npos) continue;
        tried += letter;
        if (!keyHit(alphabetNumber(letter))) continue;
        wordKeyHit = true;
        // Out of turn (or after the last letter): neither accepted nor punished.
        if (letterPosition >= 1 && letterPosition <= n && word[letterPosition - 1] == letter)
            acceptLetter();
        break;
    }
    // Stays silent when the touch misses the whole keyboard, as the error plays per key hit.
    if (!wordKeyHit) errorForEveryKeyHit();
    pressFeedback(p);
}

// Needs letterPosition within 1..word length, which touchBegan checks before the call; both the
// word and the labels are indexed with it.
void SpellOutBoard::acceptLetter() {
    const std::string& word = currentWord();
    const char letter = word[letterPosition - 1];
    wordLetters[letterPosition - 1]->setVisible(true);
    hub.playEffect(letterSound(alphabetNumber(letter)));
    ++letterPosition;
    // For APPLE the final E is accepted at 5, the position becomes 6, and 6 == 5 + 1 ends the
    // word.
    if (letterPosition == int(word.size()) + 1) wordComplete();
}

// Starts a wave along the word: each label begins 0.1 s after the one before, shrinks to 80 % and
// grows back. In a five-letter word the first starts at 0.2 s, the last at 0.6 s, and the wave
// ends at 1.0 s.
void SpellOutBoard::wordComplete() {
    const float mean = hub.meanScale();
    const int n = int(currentWord().size());
    for (int i = 1; i <= n; ++i) {
        engine::Label* label = wordLetters[i - 1];
        label->runAction(
            act::sequence({act::delay(0.2f + 0.1f * (i - 1)), act::scaleTo(0.2f, 0.8f * mean),
                           act::scaleTo(0.2f, mean)}));
        // The remainder gives 0 to 254 per channel. The colour changes at once, ahead of the
        // label's movement, and lasts until resetLabels turns it white.
        const auto channel = [] { return uint8_t(engine::random32() % 255); };
        const uint8_t r = channel(), g = channel(), b = channel();
        label->setColor({r, g, b});
    }
    // The word just spelt is spoken, even when an arrow has shown another one meanwhile.
    const int spelt = wordIndex;
    // The half second lets the sound of the last letter, started in acceptLetter, begin before the
    // word is spoken.
    hub.runAction(
        act::sequence({act::delay(0.5f), act::call([this, spelt] { Spell_Out_Sound(spelt); })}));
}

// Every key is stopped and put back to the mean scale first; otherwise a key touched again
// mid-pulse, or left for another, could stay shrunk.
void SpellOutBoard::pressFeedback(engine::Vec2 p) {
    const float mean = hub.meanScale();
    for (engine::Sprite* key : letterKeys) {
        key->stopAllActions();
        key->setScale(mean);
    }
    for (engine::Sprite* key : letterKeys)
        if (ClassView::inside(key, p)) {
            key->runAction(
                act::sequence({act::scaleTo(0.2f, 0.8f * mean), act::scaleTo(0.2f, mean)}));
            // One key at most pulses per touch, the lowest-numbered one under the point.
            return;
        }
}
