#pragma once
// Level 5, breakfast. The character sits at the table with a milk carton, a mug, a cereal bowl,
// bread on a plate, a spoon and two jam jars. Milk poured into the mug is drunk when the mug
// reaches the mouth; jam taken with the spoon from a jar and spread on the bread lets the bread
// be eaten at the mouth. Pouring into the bowl is optional. Once both tasks are done the
// celebration follows (2 s after the drink or 6 s after the first bite, whichever is second).
#include <array>

#include "app/ScreenLevel.h"
#include "engine/scene/Sprite.h"

class BreakFast_View : public app::Level<BreakFast_View, "BreakFast_View"> {
  public:
    // `cartonState`
    static constexpr int kCartonReady = 1, kPouring = 2;
    // `mugState`
    static constexpr int kMugEmpty = 1, kMugFilled = 2, kMilkDrunk = 3;
    // `bowlState`
    static constexpr int kBowlDry = 1, kBowlPoured = 2;
    // `breadState`
    static constexpr int kPlainBread = 1, kJamSpread = 2, kBreadEaten = 4;
    // `jamType`
    static constexpr int kNoJam = 0, kHoney = 1, kStrawberry = 2;
    // `spoonUsable`
    static constexpr int kSpoonReady = 1, kSpoonUsed = 2;
    // `draggedFood`
    static constexpr int kNoFood = 0, kMug = 1, kBread = 2;
    static constexpr int kTasks = 2;

    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    void Eye_Animation(float dt = 0);
    // 2 s after pouring: the stream stops and the carton is back on the table.
    void Mug_Milk_Done();
    void Bowl_Milk_Done();
    // 2 s after the mug reached the mouth: the empty mug back in its place.
    void Milk_Drinking_Done();

    // The steps of a move, in the order a move tries them.
    void pourIntoMug(engine::Vec2 p);
    void pourIntoBowl(engine::Vec2 p);
    void drink(engine::Vec2 p);
    void eat(engine::Vec2 p);
    void spreadJam(engine::Vec2 p);

    void returnCarton();
    void putMugBack();
    void putSpoonBack();
    // Counts a task once; the second one schedules the celebration `delay` seconds later.
    void countTask(int& doneFlag, float delay);

    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* eyes = nullptr;
    engine::Sprite* holdingHand = nullptr;
    engine::Sprite* mouthTarget = nullptr;
    engine::Sprite* cereal = nullptr;
    engine::Sprite* bowlTarget = nullptr;
    engine::Sprite* honeyTarget = nullptr;
    engine::Sprite* strawberryTarget = nullptr;
    std::array<engine::Sprite*, 4> jarWalls{};
    engine::Sprite* milkCarton = nullptr;
    engine::Sprite* bowlStream = nullptr;
    engine::Sprite* mugBack = nullptr;
    engine::Sprite* milkInMug = nullptr;
    engine::Sprite* mugStream = nullptr;
    engine::Sprite* mugFront = nullptr;
    engine::Sprite* mugTarget = nullptr;
    engine::Sprite* mugRim = nullptr;
    engine::Sprite* bread = nullptr;
    engine::Sprite* breadJam = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* jamSpoon = nullptr;
    engine::Sprite* spoonTip = nullptr;

    int cartonState = kCartonReady;
    int mugState = kMugEmpty;
    int bowlState = kBowlDry;
    int breadState = kPlainBread;
    int jamType = kNoJam;
    int spoonHeld = 0;
    int spoonUsable = kSpoonReady;
    int draggedFood = kNoFood;
    int tasksDone = 0;
    int drinkTaskDone = 0;
    int eatTaskDone = 0;

    static const app::StateTable<BreakFast_View> kStates;

  private:
    // The blocks of a move, in order; each may move a thing to the point.
    void moveThings(engine::Vec2 p);
    // A thing still follows the finger that took it.
    bool holding() const;
    bool mugAtMouth() const;
    bool breadAtMouth() const;
    void playEatingFaces();
    void moveSpoonTowards(engine::Vec2 p);
    void placeSpoon(engine::Vec2 at);
    // True when a jar wall stopped the spoon.
    bool stopSpoonAtWalls();

    engine::Grip grip;  // the finger that holds the carton, the mug, the bread or the spoon
};
