#pragma once
// The birds puzzle: twenty ducks lie shuffled in a 4 x 5 grid and the stand shows one at a
// time, 1 to 20. The child taps the matching duck: it flies onto the stand and vanishes in a
// burst of stars, and the stand shows the next. A wrong duck plays the error sound. After the
// twentieth the grid is shuffled again and the round starts over with duck 1. At the start the
// game shows duck 1 by itself.
#include <array>
#include <vector>

#include "app/ScreenLevel.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

class Birds_Puzzle : public app::Level<Birds_Puzzle, "Birds_Puzzle"> {
  public:
    static constexpr int kDucks = 20;
    // `findState`
    static constexpr int kJudging = 1;
    static constexpr int kShowingFind = 2;

    bool init() override;
    // Judges a tap on the grid while `findState` is 1; every touch is taken.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // Stars on the stand and the next target on it; after the last duck a new round.
    void Birds_Hide();

    // `random_rnd` holds a new order of the ducks, and each duck goes to its slot.
    void shuffleGrid();
    // Null outside 1..20.
    engine::Sprite* displayDuck(int number) const;
    engine::Sprite* standDuck(int number) const;

    std::array<engine::Sprite*, kDucks> displayDucks{};
    std::array<engine::Sprite*, kDucks> standDucks{};
    engine::Sprite* duckStand = nullptr;

    int targetDuck = 0;
    int findState = 0;

    static const app::StateTable<Birds_Puzzle> kStates;

  private:
    void startDemonstration();
    void findDuck(engine::Sprite* duck);
    void showOnStand(int number);
    void burstStars(engine::Vec2 at, engine::Vec2 scale);
    std::vector<engine::ParticleSystem*> bursts_;  // kept to clear away the spent ones
};
