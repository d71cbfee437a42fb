#pragma once
// Level 2, at the wash basin. Three tasks in any order: brush the teeth with the brush from the
// stand (the foam on the teeth grows while the brush rubs it), wash the hands with the soap and
// then rinse them under the tap or wipe them with the towel, and take the mug to the mouth to
// drink. When all three are counted the celebration follows 2 s later and the level stays.
#include <array>

#include "app/ScreenLevel.h"
#include "engine/scene/Sprite.h"

class BrushAndBath : public app::Level<BrushAndBath, "BrushAndBath"> {
  public:
    // `waterState`
    static constexpr int kTapClosed = 1;
    static constexpr int kWaterRunning = 2;
    // The counter starts at 1, so three tasks bring it to 4.
    static constexpr int kTasksForCelebration = 4;

    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // Slides the sprite in from 500 x sx to the left (`fromLeft`) or right, after `delay`.
    void EntryAction(engine::Sprite* sprite, float duration, float delay, bool fromLeft);
    void EyeAnimation(float dt = 0);
    // The normal face, the brushing overlay hidden; the face with the brush, the overlay shown.
    void Normal_Expression();
    void Brush_Expression();
    // 2 s after the mug reached the mouth: the mouth moves, the mug goes back, the task counts.
    void Mug_Water_Drinking_Complete();

    // The mug is at the mouth while its drink is pending (the 2 s before
    // `Mug_Water_Drinking_Complete`).
    bool mugAtMouth() const;

    engine::Sprite* background = nullptr;
    engine::Sprite* door = nullptr;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* handsOverlay = nullptr;
    engine::Sprite* eyes = nullptr;
    engine::Sprite* table = nullptr;
    engine::Sprite* standBack = nullptr;
    engine::Sprite* brushInStand = nullptr;
    engine::Sprite* toothpaste = nullptr;
    engine::Sprite* standFront = nullptr;
    engine::Sprite* brushingOverlay = nullptr;
    std::array<engine::Sprite*, 3> mouthFoam{};
    engine::Sprite* brushInHand = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* basinPipe = nullptr;
    engine::Sprite* mainPipe = nullptr;
    engine::Sprite* valve = nullptr;
    engine::Sprite* runningWater = nullptr;
    std::array<engine::Sprite*, 3> mugParts{};
    std::array<engine::Sprite*, 9> handFoam{};
    engine::Sprite* soapDish = nullptr;
    engine::Sprite* soap = nullptr;

    int waterState = kTapClosed;
    int brushActive = 0;
    int soapState = 0;
    int mugHeld = 0;
    int mugState = 1;
    int towelState = 0;
    int tasksDone = 1;
    int brushTaskDone = 0;
    int handsTaskDone = 0;
    int mugTaskDone = 0;
    int loopSoundArmed = 1;

    static const app::StateTable<BrushAndBath> kStates;

  private:
    void slideInFurniture();
    // Counts a task once; the last one schedules the celebration.
    void countTask(int& taskDone);
    void brushTeeth();
    void latherHands();
    void carryMug();
    void wipeHands();
    void turnValve();
    void closeTap();
    void putBrushBack();
    void clearMouthFoam();
    void putMugBack();
    void setAllHandFoam(uint8_t opacity);
};
