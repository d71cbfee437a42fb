#pragma once
// Level 9, the playground. A play area two windows wide (pond and boat, football, see-saw,
// slide) that one finger pans and two fingers scale between 1 and 2 through the pan-and-zoom
// controller. A finger that goes down on the character drags it instead; dropped on the
// see-saw or the slide, or pushed against the ball from the side the ball lies on, it plays a
// short timed activity and is then set down again. There is no end: the home button leaves.
#include <array>

#include "app/ScreenLevel.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class EXZoomController;

class PlayGround : public app::Level<PlayGround, "PlayGround"> {
  public:
    // `playState`
    static constexpr int kIdle = 1;
    static constexpr int kPlaying = 2;
    // `activity`
    static constexpr int kSeesaw = 1;
    static constexpr int kSlide = 2;
    static constexpr int kFootball = 3;
    static constexpr float kZoomInLimit = 2.0f;

    ~PlayGround() override;
    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    void UpDown_Method();
    void Slider_Method();
    void FootBall_Play1();  // kicked from the left
    void FootBall_Play2();  // kicked from the right
    void Exit_Animation();
    void LakePlay_Method() {}

    int playState = 0;
    int draggingCharacter = 0;
    int activity = 0;

    engine::Layer* world = nullptr;    // also `Main_Layer` while this scene lives
    EXZoomController* zoom = nullptr;  // also `controller`
    engine::Sprite* background = nullptr;
    engine::Sprite* pond = nullptr;
    engine::Sprite* boat = nullptr;
    std::array<engine::Sprite*, 4> seesawParts{};
    engine::Sprite* seesawSpot = nullptr;
    engine::Sprite* slide = nullptr;
    engine::Sprite* slideSpot = nullptr;
    engine::Sprite* football = nullptr;
    engine::Sprite* characterBody = nullptr;
    engine::Sprite* characterFace = nullptr;
    engine::Sprite* characterEyes = nullptr;

    static const app::StateTable<PlayGround> kStates;

  private:
    void setUpController();
    void sailBoat();
    // The touch in the play area's coordinates, kept in `touchPoint`.
    engine::Vec2 touchInPlayArea(engine::Touch* touch);
    void startActivityOnContact();
    void kick(engine::Vec2 standAt, engine::Vec2 ballTo, bool fromRight);
    void releaseTouch(engine::Touch* touch);

    std::array<engine::Sprite*, 3> character() const {
        return {characterBody, characterFace, characterEyes};
    }
    void placeCharacter(engine::Vec2 designPoint);
    void setCharacterZ(int z);
    void showFullBody();

    // Only the finger that went down on the character drags it and ends the drag.
    engine::Grip characterGrip;
};
