#pragma once
// Level 6, bag packing. An open school bag on the left, nine school things on the right; a
// thing dragged onto its own place in the bag is packed the moment it touches it. With all nine
// packed two fireworks burst, the packed bag slides to the middle and "Good_Job.mp3" plays.
// The character is not shown here.
#include <array>

#include "app/ScreenLevel.h"
#include "engine/scene/Sprite.h"

class BagView : public app::Level<BagView, "BagView"> {
  public:
    static constexpr int kThings = 9;

    bool init() override;
    // Picks the first thing, in number order, whose button holds the point. Only one finger
    // holds a thing at a time: only it moves the thing and lets it go.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // The picked thing follows the finger and is packed when it touches its place.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    // Every thing not packed goes back to its place on the right.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // After each packing: with all nine, the fireworks, the slide and "Good_Job.mp3".
    void Bag_Complete();
    // This level has its own ending (Bag_Complete): nothing here.
    void Next_View() {}

    void pack(int thing);
    bool packed(int thing) const;

    engine::Sprite* bagBackground = nullptr;
    engine::Sprite* bagBody = nullptr;
    std::array<engine::Sprite*, 4> bagParts{};
    // Indexed by the thing's number minus 1.
    std::array<engine::Sprite*, kThings> itemButtons{};
    std::array<engine::Sprite*, kThings> bagItems{};

    int selectedItem = 0;
    int placedCount = 0;

    static const app::StateTable<BagView> kStates;

  private:
    void dropIntoPlace(engine::Sprite* node);

    engine::Grip grip;  // the finger that holds `selectedItem`
};
