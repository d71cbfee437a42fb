#pragma once
// Level 4, dress-up. The character stands beside an open wardrobe holding five garments of the
// character's gender; a tap that ends on a garment puts it on. With all five on, stars sparkle
// over the character and the celebration follows 2 s later. Dragging does nothing.
#include <array>

#include "app/CharacterArt.h"
#include "app/ScreenLevel.h"
#include "engine/scene/Sprite.h"

class DressupView : public app::Level<DressupView, "DressupView"> {
  public:
    // `garmentAvailable`
    static constexpr int kInWardrobe = 1;
    static constexpr int kWorn = 2;
    static constexpr int kGarments = 5;

    bool init() override;
    // Puts on every garment still in the wardrobe whose picture holds the release point.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // One blink of the eyes, every 3 s.
    void Eye_Animation(float dt = 0);
    // All five on: stars over the character, then the celebration.
    void Change_Clothes();
    void putOn(app::Garment garment);

    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* eyes = nullptr;
    // Indexed by app::Garment (bottom, socks, shoes, tie, top), the order a release tests them.
    std::array<engine::Sprite*, kGarments> wardrobeThumbs{};
    std::array<engine::Sprite*, kGarments> wornGarments{};

    std::array<int, kGarments> garmentAvailable{kInWardrobe, kInWardrobe, kInWardrobe, kInWardrobe,
                                                kInWardrobe};
    int garmentsWorn = 0;

    static const app::StateTable<DressupView> kStates;
};
