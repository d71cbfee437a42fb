#pragma once
// The carousel of the nine level cards: one card shown at a time, next and previous arrows, a
// home sprite back to the title screen. Tapping the shown card starts its level.
#include <array>

#include "app/Screen.h"
#include "engine/scene/Sprite.h"

class Level_Selection : public app::Screen<Level_Selection, "Level_Selection"> {
  public:
    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    // The back key returns to the title screen.
    void onKeyReleased(int keyCode, engine::Event* event) override;

    // Show the card of `currentLevel` after a page change.
    void Effects_Next();
    void Effects_Prev();
    void Value_Changes();
    // Empties the texture cache (pictures on screen stay).
    void call_ad(float dt = 0);

    engine::Sprite* selectionBackground = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* prevArrow = nullptr;
    engine::Sprite* homeSprite = nullptr;
    std::array<engine::Sprite*, 9> levelCards{};
    int currentLevel = 0;  // 1..9: the card shown
    int pagingReady = 0;   // 1: the arrows may page; 2: a page change is pending

    static const app::StateTable<Level_Selection> kStates;

  private:
    bool touchGuardOn() const;
    void page(int step);
    void showCard(int level);
    void startLevel(int card);
};
