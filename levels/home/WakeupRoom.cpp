#include "levels/home/WakeupRoom.h"

#include <string>
#include <vector>

#include "app/CharacterArt.h"
#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"

using engine::Vec2;
namespace act = engine::act;

const app::StateTable<WakeupRoom> WakeupRoom::kStates = {
    {"dayState", &WakeupRoom::dayState},
};

namespace {

using app::Art;
using S = app::Scale;

constexpr const char* kGoodMorning = "Good_Morning.mp3";
constexpr const char* kAlarmSound = "Alarm_Clock.m4a";
constexpr const char* kNightWindow = "WV_night-window.png";
constexpr const char* kDayWindow = "WV_day-window.png";

constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kBed{623.87f, 168.29f};
constexpr Vec2 kInBed{462, 237};
constexpr Vec2 kStanding{761, 268};
// Where the big alarm and its shade go once the 4 s are over, in window points (not scaled):
// getting up is allowed exactly while the big alarm stands at this x.
constexpr Vec2 kAfterAlarm{4564654, 64646};
// Where the night puts them: outside the window too, but not at the after-alarm place, so the
// next day waits its 4 s again.
constexpr Vec2 kAwayAtNight{548787, 575727};
constexpr float kAlarmSeconds = 4;
constexpr float kCelebrationDelay = 1;
constexpr int kEyesOpen = 1, kEyesClosed = 3;

// The bed area: an open rectangle, so its borders do not count.
constexpr float kBedLeft = 300, kBedRight = 780, kBedBottom = 1, kBedTop = 280;

// The menu stands at the window centre: offsets from it.
constexpr Vec2 kButtonStart{-425, 200};
constexpr Vec2 kDayButtonPlace{-315, 200};
constexpr Vec2 kNightButtonPlace{-205, 200};
constexpr float kButtonSlide = 1;

constexpr const char* kBedBlink = "On_Bed_EyeAnimation";
constexpr const char* kStandBlink = "On_Standup_EyeAnimation";

using enum app::Kind;
using S = app::Scale;
using W = WakeupRoom;

// Creation order up to the stars: the room, the bed, both characters (the standing one parked)
// and the wall drawn over them. The character's files depend on `Which_Character`.
app::Rows<W> roomRows() {
    // clang-format off
    return {
        {Sprite, &W::roomBackground1, "WV_Background1.png",                     kCentre,      S::Fit},
        {Sprite, &W::roomBackground2, "WV_Background2.png",                     kCentre,      S::Fit},
        {Sprite, &W::bedPart1,        "WV_BedPart1.png",                        kBed,         S::Fit},
        {Sprite, &W::bedPart2,        "WV_BedPart2.png",                        kBed,         S::Fit},
        {Sprite, &W::roomDoor,        "WV_close-door.png",                      {896, 293},   S::Fit},
        {Sprite, &W::bedBody,         app::artFile(Art::BedBody),               kInBed,       S::Fit},
        {Sprite, &W::bedFace,         app::artFile(Art::BedFace),               kInBed,       S::Fit},
        {Sprite, &W::bedEyes,         app::artFile(Art::BedEyes, kEyesClosed),  kInBed,       S::Fit},
        {Sprite, &W::standBody,       app::artFile(Art::StandBody),             app::kParked, S::Fit},
        {Sprite, &W::standFace,       app::artFile(Art::StandFace),             app::kParked, S::Fit},
        {Sprite, &W::standEyes,       app::artFile(Art::StandEyes, kEyesOpen),  app::kParked, S::Fit},
        {Sprite, &W::roomBackground3, "WV_Background3.png",                     kCentre,      S::Fit},
    };
    // clang-format on
}

// After the stars: the front of the bed, the window, the table alarm with its two hands, the
// night veil and the big alarm with its shade (both parked until the day starts).
// clang-format off
const app::Rows<W> kFurnitureRows = {
    {Sprite, &W::bedPart3,     "WV_BedPart3.png",        kBed,         S::Fit},
    {Sprite, &W::bedPart4,     "WV_BedPart4.png",        kBed,         S::Fit},
    {Sprite, &W::roomWindow,   kNightWindow,             {626, 547},   S::Fit},
    {Sprite, &W::tableAlarm,   "WV_Alarm_On_Table.png",  {125, 113},   S::Fit},
    {Sprite, &W::alarmHand1,   "WV_SmallAlarm_Pin1.png", {120, 105},   S::Fit, 0, {.anchor = {0, 0.5f}}},
    {Sprite, &W::alarmHand2,   "WV_SmallAlarm_Pin2.png", {120, 105},   S::Fit, 0, {.anchor = {1, 0.5f}}},
    {Sprite, &W::nightOverlay, "WV_dark-bg.png",         kCentre,      S::Fit},
    {Sprite, &W::alarmShade,   "WV_Darck-shade.png",     app::kParked, S::Mean},
    {Sprite, &W::bigAlarm,     "WV_BigAlarm.png",        app::kParked, S::Mean},
};

// They join the home button's menu and start under it, then slide out.
const app::Rows<W> kDayAndNightRows = {
    {Button, &W::dayButton,   "WV_Button_DayMode.png",   kButtonStart, S::Mean, 0, {.tag = W::kDayButtonTag},   {.menu = &W::homeMenu}},
    {Button, &W::nightButton, "WV_Button_NightMode.png", kButtonStart, S::Mean, 0, {.tag = W::kNightButtonTag}, {.menu = &W::homeMenu}},
};
// clang-format on

constexpr int kStarsZ = 2;

}  // namespace

bool WakeupRoom::init() {
    if (!prologue()) return false;

    app::build(*this, roomRows());
    addFallingStar();
    app::build(*this, kFurnitureRows);
    turnTableAlarmHands();
    addHomeButton();
    app::build(*this, kDayAndNightRows);
    slideOutDayAndNightButtons();

    epilogue();
    return true;
}

WakeupRoom::~WakeupRoom() {
    // The shared pointer must not outlive the stars it points to (compared, never followed: the
    // stars may be gone already).
    if (Falling_Star == ownStars) Falling_Star = nullptr;
}

void WakeupRoom::addFallingStar() {
    Falling_Star = ownStars = engine::ParticleSystem::create("Falling_Star.plist");
    Falling_Star->setPosition(windowSize.width / 20, windowSize.height + 25);
    Falling_Star->setScale(sx, sy);
    addChild(Falling_Star, kStarsZ);
    Falling_Star->setVisible(true);
}

void WakeupRoom::slideOutDayAndNightButtons() {
    dayButton->runAction(act::bounceOut(act::moveTo(kButtonSlide, design(kDayButtonPlace))));
    nightButton->runAction(act::bounceOut(act::moveTo(kButtonSlide, design(kNightButtonPlace))));
}

void WakeupRoom::Settings(engine::ImageButton* pressed) {
    // The level exit plays the click before it looks at the tag, and does nothing more for
    // tags other than 5000.
    LevelScreen::Settings(pressed);
    if (!pressed) return;
    if (pressed->tag() == kDayButtonTag && dayState == kNight) dayButtonPressed();
    if (pressed->tag() == kNightButtonTag && dayState == kDay) returnToNight();
}

void WakeupRoom::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    if (dayState == kDay && alarmOver() && inBedArea(p)) getUp();
    if (dayState == kNight && inside(tableAlarm, p)) tableAlarmTapped();
}

bool WakeupRoom::alarmOver() const { return bigAlarm->position().x == kAfterAlarm.x; }

bool WakeupRoom::inBedArea(Vec2 p) const {
    return p.x > kBedLeft * sx && p.x < kBedRight * sx && p.y > kBedBottom * sy &&
           p.y < kBedTop * sy;
}

void WakeupRoom::dayButtonPressed() {
    playEffect(kGoodMorning);
    startDay();
    playEffect(kAlarmSound);
}

void WakeupRoom::tableAlarmTapped() {
    playEffect(kAlarmSound);
    startDay();
}

void WakeupRoom::startDay() {
    Falling_Star->setVisible(false);
    dayState = kDay;
    schedule(kBedBlink, app::kBlinkInterval, [this](float dt) { On_Bed_EyeAnimation(dt); });
    lightRoom();
    ringBigAlarm();
    stopTableAlarmHands();
}

void WakeupRoom::lightRoom() {
    roomWindow->setTexture(kDayWindow);
    nightOverlay->setPosition(design(app::kParked));
}

void WakeupRoom::ringBigAlarm() {
    const Vec2 centre{windowSize.width / 2, windowSize.height / 2};
    for (engine::Sprite* alarm : {bigAlarm, alarmShade}) alarm->stopAllActions();
    alarmShade->runAction(act::repeatForever(act::rotateBy(6, 360)));
    bigAlarm->runAction(
        act::repeatForever(act::sequence({act::rotateTo(0.4f, -20), act::rotateTo(0.4f, 20)})));
    for (engine::Sprite* alarm : {bigAlarm, alarmShade}) {
        alarm->setPosition(centre);
        alarm->runAction(
            act::sequence({act::delay(kAlarmSeconds), act::moveTo(0.0001f, kAfterAlarm)}));
    }
}

void WakeupRoom::stopTableAlarmHands() {
    alarmHand1->stopAllActions();
    alarmHand2->stopAllActions();
}

void WakeupRoom::turnTableAlarmHands() {
    alarmHand1->runAction(act::repeatForever(act::rotateBy(8, 360)));
    alarmHand2->runAction(act::repeatForever(act::rotateBy(3, 360)));
}

void WakeupRoom::putInBed() {
    for (engine::Sprite* part : {bedBody, bedFace, bedEyes}) part->setPosition(design(kInBed));
    for (engine::Sprite* part : {standBody, standFace, standEyes})
        part->setPosition(design(app::kParked));
}

void WakeupRoom::standUp() {
    for (engine::Sprite* part : {bedBody, bedFace, bedEyes})
        part->setPosition(design(app::kParked));
    for (engine::Sprite* part : {standBody, standFace, standEyes})
        part->setPosition(design(kStanding));
}

void WakeupRoom::getUp() {
    playEffect(app::kClickSound);
    standUp();
    // Already blinking from an earlier get-up: the blink goes on at its own pace.
    if (!isScheduled(kStandBlink))
        schedule(kStandBlink, app::kBlinkInterval,
                 [this](float dt) { On_Standup_EyeAnimation(dt); });
    runAction(act::sequence({act::delay(kCelebrationDelay), act::call([this] { Next_View(); })}));
}

// The standing blink and a pending celebration go on.
void WakeupRoom::returnToNight() {
    stopAllEffects();
    Falling_Star->setVisible(true);
    putInBed();
    dayState = kNight;
    for (engine::Sprite* alarm : {bigAlarm, alarmShade}) {
        alarm->stopAllActions();
        alarm->setPosition(design(kAwayAtNight));
    }
    unschedule(kBedBlink);
    // A blink under way would end on open eyes: it stops here so the eyes stay closed.
    bedEyes->stopAllActions();
    bedEyes->setTexture(app::artFile(Art::BedEyes, kEyesClosed));
    turnTableAlarmHands();
    nightOverlay->setPosition(design(kCentre));
    roomWindow->setTexture(kNightWindow);
}

void WakeupRoom::On_Bed_EyeAnimation(float) { app::blinkEyes(bedEyes, Art::BedEyes); }

void WakeupRoom::On_Standup_EyeAnimation(float) { app::blinkEyes(standEyes, Art::StandEyes); }
