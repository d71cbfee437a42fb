#pragma once
// Level 1, the wake-up room. It opens on a dark bedroom: stars fall past the window, the
// character sleeps and the hands of the table alarm turn. The day button or a tap on the table
// alarm lights the room and rings the big alarm for 4 s; after that a tap on the bed gets the
// character up and, 1 s later, the celebration follows. The night button goes back to night.
#include "app/ScreenLevel.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

class WakeupRoom : public app::Level<WakeupRoom, "WakeupRoom"> {
  public:
    // `dayState`
    static constexpr int kDay = 1;
    static constexpr int kNight = 2;
    static constexpr int kDayButtonTag = 5002;
    static constexpr int kNightButtonTag = 5003;

    bool init() override;
    // Get up (by day, once the alarm is over), then the table alarm (at night).
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    // The click for every button; 5000 leaves, 5002 starts the day, 5003 returns to night.
    void Settings(engine::ImageButton* pressed) override;

    // The day button at night: "Good_Morning.mp3", the day, "Alarm_Clock.m4a".
    void dayButtonPressed();
    // The table alarm at night: "Alarm_Clock.m4a", then the day; no greeting.
    void tableAlarmTapped();
    // What both share: stars off, `dayState` day, bed blink, lit room, big alarm, hands still.
    void startDay();
    void lightRoom();
    // The big alarm and its shade at the window centre for 4 s, then at the after-alarm place.
    void ringBigAlarm();
    void stopTableAlarmHands();
    void turnTableAlarmHands();
    void getUp();
    void returnToNight();
    // One blink of the bed eyes, of the standing eyes.
    void On_Bed_EyeAnimation(float dt = 0);
    void On_Standup_EyeAnimation(float dt = 0);

    // The big alarm has rung and left: it stands at the after-alarm place.
    bool alarmOver() const;
    // The open rectangle 300 < x < 780, 1 < y < 280 (design units), in layer coordinates.
    bool inBedArea(engine::Vec2 p) const;

    ~WakeupRoom() override;

    engine::Sprite* roomBackground1 = nullptr;
    engine::Sprite* roomBackground2 = nullptr;
    engine::Sprite* bedPart1 = nullptr;
    engine::Sprite* bedPart2 = nullptr;
    engine::Sprite* roomDoor = nullptr;
    engine::Sprite* bedBody = nullptr;
    engine::Sprite* bedFace = nullptr;
    engine::Sprite* bedEyes = nullptr;
    engine::Sprite* standBody = nullptr;
    engine::Sprite* standFace = nullptr;
    engine::Sprite* standEyes = nullptr;
    engine::Sprite* roomBackground3 = nullptr;
    engine::Sprite* bedPart3 = nullptr;
    engine::Sprite* bedPart4 = nullptr;
    engine::Sprite* roomWindow = nullptr;
    engine::Sprite* tableAlarm = nullptr;
    engine::Sprite* alarmHand1 = nullptr;
    engine::Sprite* alarmHand2 = nullptr;
    engine::Sprite* nightOverlay = nullptr;
    engine::Sprite* alarmShade = nullptr;
    engine::Sprite* bigAlarm = nullptr;
    engine::ImageButton* dayButton = nullptr;
    engine::ImageButton* nightButton = nullptr;

    int dayState = kNight;

    static const app::StateTable<WakeupRoom> kStates;

  private:
    engine::ParticleSystem* ownStars = nullptr;  // what this room put in `Falling_Star`
    void addFallingStar();
    void slideOutDayAndNightButtons();
    void putInBed();
    void standUp();
};
