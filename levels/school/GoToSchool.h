#pragma once
// Level 7, the bus ride: a timed animation with no activity. The school bus drives in from the
// left and stops where four children wait; they vanish from the stop and are seen in the bus
// windows; the bus honks and the scenery scrolls past for 5 s; then the classroom entrance
// follows, 11 s after the start. Only the home button acts.
#include <array>

#include "app/ScreenLevel.h"
#include "engine/scene/Sprite.h"

class GoToSchool : public app::Level<GoToSchool, "GoToSchool"> {
  public:
    // `rideStage`
    static constexpr int kDrivingIn = 0;
    static constexpr int kDrivingOn = 2;

    bool init() override;

    // Each halt of the bus: the wheels stop, the children at the stop vanish and the children
    // in the bus show; then, 2 s later, the bus sets off (first halt) or the scene ends (second).
    void Stop_Wheel_Rotate();
    // The honk, the wheels turn and the scenery scrolls left for 5 s past the standing bus.
    void Bus_Go();
    void Go_To_NextScene();

    engine::Sprite* roadBackground1 = nullptr;
    engine::Sprite* roadBackground2 = nullptr;
    std::array<engine::Sprite*, 8> waitingChildren{};  // body and face of each of the four
    engine::Sprite* busChildren = nullptr;
    std::array<engine::Sprite*, 20> smokePuffs{};
    engine::Sprite* bus = nullptr;
    engine::Sprite* rearWheel = nullptr;
    engine::Sprite* frontWheel = nullptr;

    int rideStage = kDrivingIn;

    static const app::StateTable<GoToSchool> kStates;

  private:
    void driveIn();
    void turnWheels();
    // The layer's own timeline: after `delay` seconds, `step`.
    void after(float delay, void (GoToSchool::*step)());
};
