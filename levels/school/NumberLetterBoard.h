#pragma once
// The number board (1 to 50) and the letter board (A to Z, a capital and a small card): one card
// picture at a time, said aloud, stepped through with the arrows; each change pulses the card
// and takes a new snapshot for the drawing tools.
#include "engine/scene/Sprite.h"
#include "levels/school/ClassBoard.h"
#include "levels/school/ClassView.h"

class NumberLetterBoard : public ClassBoard {
  public:
    static constexpr int kNumbers = 50;
    static constexpr int kLetters = 26;

    using ClassBoard::ClassBoard;
    bool serves(int mode) const override {
        return mode == ClassView::kNumberBoard || mode == ClassView::kLetterBoard;
    }
    // The cards are made after the menu.
    void buildAfterMenu() override;
    // Item 1 of that board shown and said, a snapshot.
    void enter(int mode) override;
    // All cards hidden; both indexes back to 1.
    void leave(int mode) override;
    Pages pages(int mode) override;
    void showPage(int mode) override;
    std::vector<engine::Layer::StateNumber> states() const override {
        return stateNumbersOf(*this, kStates);
    }

    engine::Sprite* numberCard = nullptr;
    engine::Sprite* smallLetterCard = nullptr;
    engine::Sprite* capitalLetterCard = nullptr;

    int numberIndex = 1;
    int letterIndex = 1;

    static const app::StateTable<NumberLetterBoard> kStates;

  private:
    void showCards(int mode);
    void pulse(engine::Sprite* card);
    // A pulse still running is cut short: the card at the mean scale it would end at.
    void settle(engine::Sprite* card);
    void snapshot();
};
