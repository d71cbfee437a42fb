#pragma once
// Spell it out: a picture above a keyboard of the 26 letters; the child types the word. A right
// letter appears in its place and is spoken, a letter not in the word sounds an error, a letter
// of the word typed out of turn does nothing. A complete word dances in random colours and is
// spoken. The arrows step through fifteen words.
#include <array>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "levels/school/ClassBoard.h"
#include "levels/school/ClassView.h"

class SpellOutBoard : public ClassBoard {
  public:
    static constexpr int kKeys = 26;
    static constexpr int kLabels = 10;
    static constexpr int kWords = 15;

    using ClassBoard::ClassBoard;
    bool serves(int mode) const override { return mode == ClassView::kSpellBoard; }
    void build() override { Create_Speelitout(); }
    // Word 1.
    void enter(int mode) override;
    void leave(int) override { Hide_Speelitout(); }
    Pages pages(int) override { return {&wordIndex, kWords}; }
    void showPage(int) override { setUpWord(wordIndex); }
    void touchBegan(engine::Touch* touch, engine::Vec2 p) override;
    std::vector<engine::Layer::StateNumber> states() const override {
        return stateNumbersOf(*this, kStates);
    }

    // The keys, the labels (hidden) and the picture, all parked.
    void Create_Speelitout();
    // The picture and the keys in place, then the word at `wordIndex`.
    void Show_Speelitout();
    void Hide_Speelitout();
    // The word sound of word `word` (1..15, as `wordIndex`); nothing outside 1..15.
    void Spell_Out_Sound(int word);

    // The word at `wordIndex`, e.g. "APPLE".
    const std::string& currentWord() const;

    std::array<engine::Sprite*, kKeys> letterKeys{};
    std::array<engine::Label*, kLabels> wordLetters{};
    engine::Sprite* wordPicture = nullptr;

    int wordIndex = 1;
    int letterPosition = 1;

    static const app::StateTable<SpellOutBoard> kStates;

  private:
    void setUpWord(int w);
    // Labels hidden and white, typing from the first letter.
    void resetLabels();
    void acceptLetter();
    void wordComplete();
    void pressFeedback(engine::Vec2 p);
};
