#pragma once
// Level 8, the library room. The character sits at the library table between two classmates
// drawn at random; a closed cupboard stands behind them with a caption and a pulsing arrow.
// A touch ending on the cupboard opens it, once, and shows the buttons of the animal name
// book, the birds puzzle and the spelling book. The open cupboard is remembered for the rest of
// the program's run, so the activities' back buttons return to it open.
#include "app/ScreenLevel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

class LibraryView : public app::Level<LibraryView, "LibraryView"> {
  public:
    // `libraryStage`
    static constexpr int kClosed = 1;
    static constexpr int kOpen = 2;

    bool init() override;
    // With the cupboard open: the shelf button under the touch leads to its activity.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // A touch ending on the closed cupboard opens it, wherever it began.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // One blink of the seated character, every 3 s.
    void Eye_Animation(float dt = 0);
    // Caption and arrow away, the shelf and its buttons in place. `remember` is false when the
    // room opens already open (the program run remembers it).
    void openCupboard(bool remember);

    engine::Sprite* cupboard = nullptr;
    engine::Sprite* characterEyes = nullptr;
    engine::Sprite* classmate1 = nullptr;
    engine::Sprite* classmate2 = nullptr;
    engine::Sprite* shelfPanel = nullptr;
    engine::Sprite* animalBookButton = nullptr;
    engine::Sprite* puzzleButton = nullptr;
    engine::Sprite* spellingBookButton = nullptr;
    engine::Label* tapLabel = nullptr;
    engine::Sprite* libraryArrow = nullptr;

    int libraryStage = 0;

    static const app::StateTable<LibraryView> kStates;

  private:
    void pulseArrow();
};
