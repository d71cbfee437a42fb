#pragma once
// After the bus ride: the classroom door with a pulsing arrow. A touch that begins just below
// the arrow opens the classroom board; apart from that only the home button acts.
#include "app/ScreenLevel.h"
#include "engine/scene/Sprite.h"

class ClassRoomEntrance : public app::Level<ClassRoomEntrance, "ClassRoomEntrance"> {
  public:
    bool init() override;
    // A touch that begins inside the entrance opens the classroom board at once; the board is
    // made once, also when two fingers come down inside together.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    // The open rectangle 362 < x < 726, 342 < y < 556 (design units), in layer coordinates.
    bool inEntrance(engine::Vec2 p) const;

    engine::Sprite* entranceBackground = nullptr;
    engine::Sprite* entranceArrow = nullptr;

  private:
    void pulseArrow();
};
