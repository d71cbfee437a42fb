#pragma once
// The picture puzzle of the classroom board: an animal picture with a missing part on the left,
// three loose pieces on the right. Dragging the right piece onto the gap completes the picture
// (it bounces to the middle, a sound and fireworks follow); any other release puts every piece
// back. The arrows step through ten animals; showing an animal always opens its puzzle again.
#include <array>

#include "engine/scene/Sprite.h"
#include "levels/school/ClassBoard.h"
#include "levels/school/ClassView.h"

class GuessAnimalBoard : public ClassBoard {
  public:
    static constexpr int kAnimals = 10;
    static constexpr int kPieces = 3;

    using ClassBoard::ClassBoard;
    bool serves(int mode) const override { return mode == ClassView::kPictureBoard; }
    void build() override { Create_Guess_Animal_View(); }
    // Animal 1, open.
    void enter(int mode) override;
    // Lets go of a held piece; all animals parked.
    void leave(int mode) override;
    Pages pages(int) override { return {&animalIndex, kAnimals}; }
    // The animal at `animalIndex`, open again; a held piece is let go.
    void showPage(int mode) override;
    // A piece belongs to the finger that picked it: only that finger moves it and drops it.
    // While it is held, other fingers pick up nothing and their lifting drops nothing.
    void touchBegan(engine::Touch* touch, engine::Vec2 p) override;
    void touchMoved(engine::Touch* touch, engine::Vec2 p) override;
    void touchEnded(engine::Touch* touch, engine::Vec2 p) override;
    std::vector<engine::Layer::StateNumber> states() const override {
        return stateNumbersOf(*this, kStates);
    }

    // The 90 sprites, ten groups in table order, each group in the order of its roles; all
    // parked, the whole pictures and the dots hidden.
    void Create_Guess_Animal_View();
    // Parks all 90 and hides every whole picture, target dot and the dots of pieces 2 and 3.
    void Hide_All_Animal();
    // "completed_sound.mp3" and fireworks over the board.
    void Guess_Animal_Particle();

    // Piece i (1..3) of animal k (1..10) and its dot.
    engine::Sprite* piece(int k, int i) const { return pieces[slot(k, i)]; }
    engine::Sprite* pieceDot(int k, int i) const { return pieceDots[slot(k, i)]; }

    std::array<engine::Sprite*, kAnimals> gapPictures{};
    std::array<engine::Sprite*, kAnimals> wholePictures{};
    std::array<engine::Sprite*, kAnimals> targetDots{};
    std::array<engine::Sprite*, kAnimals * kPieces> pieces{};
    std::array<engine::Sprite*, kAnimals * kPieces> pieceDots{};

    int animalIndex = 1;
    int selectedPiece = 0;
    int puzzleOpen = 1;

    static const app::StateTable<GuessAnimalBoard> kStates;

  private:
    static constexpr int kNoFinger = -1;

    static size_t slot(int k, int i) { return size_t((k - 1) * kPieces + (i - 1)); }
    // Gap picture, three pieces shown; whole picture hidden; all nine at home.
    void showAnimal(int k);
    void putHome(int k);
    void solve(int k);
    void letGo();
    bool holds(const engine::Touch* touch) const;

    // The finger holding `selectedPiece`.
    int holdingFinger = kNoFinger;
};
