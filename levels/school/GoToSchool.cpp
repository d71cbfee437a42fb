#include "levels/school/GoToSchool.h"

#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

using engine::Vec2;
namespace act = engine::act;

const app::StateTable<GoToSchool> GoToSchool::kStates = {
    {"rideStage", &GoToSchool::rideStage},
};

namespace {

using enum app::Kind;
using S = app::Scale;
using G = GoToSchool;

constexpr int kPuffs = 20;
constexpr float kDriveInSeconds = 2;
constexpr float kDriveIn = 700;  // design units from start to stop, the children inside 1400
constexpr Vec2 kBusChildrenStop{603, 351};
constexpr float kWaitAtStop = 2;
constexpr float kScrollSeconds = 5;
constexpr float kScroll = 3072;  // design units the scenery moves left
constexpr float kWaitBeforeSchool = 2;
constexpr const char* kHonk = "Bus_hourn.mp3";

// An odd-numbered puff leans back by 0 to 15 degrees, an even-numbered one forward by 1 to 20.
float puffRotation(int number) {
    const uint32_t r = engine::random32();
    return number % 2 == 1 ? 345.0f + float(r % 16) : 1.0f + float(r % 20);
}

// Per-frame delay in (0.03, 0.06] s.
float puffFrameDelay() {
    const double u = double(engine::random32()) / 4294967296.0;
    return float(0.06 - 0.03 * u);
}

// In creation order, every node at z 0: the scenery, the four waiting children, the children in
// the bus, the smoke, the bus and its wheels. The smoke draws fresh random numbers and the wheel
// scale depends on the window, so the table is made when the ride starts.
app::Rows<G> rideRows(float sx, float sy) {
    // (sx + sy / 2) x 0.72, 1.08 at the design size.
    const float wheel = (sx + sy / 2) * 0.72f;
    // clang-format off
    app::Rows<G> rows = {
        {Sprite, &G::roadBackground1,       "School_Background1.png", {1024, 384}, S::Fit},
        {Sprite, &G::roadBackground2,       "School_Background2.png", {3072, 384}, S::Fit},
        {Sprite, {&G::waitingChildren, 0},  "Boy_body_boy.png",       {402, 403},  S::Fit},
        {Sprite, {&G::waitingChildren, 1},  "Boy1_happy.png",         {402, 403},  S::Fit},
        {Sprite, {&G::waitingChildren, 2},  "Girl_body_girl.png",     {465, 403},  S::Fit},
        {Sprite, {&G::waitingChildren, 3},  "Girl1_happy.png",        {465, 403},  S::Fit},
        {Sprite, {&G::waitingChildren, 4},  "Boy_body_boy.png",       {541, 403},  S::Fit},
        {Sprite, {&G::waitingChildren, 5},  "Boy4_happy.png",         {541, 403},  S::Fit},
        {Sprite, {&G::waitingChildren, 6},  "Boy_body_boy.png",       {623, 402},  S::Fit},
        {Sprite, {&G::waitingChildren, 7},  "Boy2_happy.png",         {623, 402},  S::Fit},
        {Sprite, &G::busChildren,           "bus_KIDS.png",           {-797, 351}, S::Fit, 0, {.visible = false}},
    };
    for (int n = 1; n <= kPuffs; ++n) {
        const float rotation = puffRotation(n);
        const float delay = puffFrameDelay();
        rows.push_back(
        {Sprite, {&G::smokePuffs, size_t(n - 1)}, "Smoke_Animation1.png", {-360, 255}, S::Mean, 0, {.anchor = {1, 0.5f}, .times = {0.3f, 0.3f}, .rotation = rotation}, {.frames = {"Smoke_Animation%d.png", 1, 20, delay, app::kForever}}});
    }
    rows.insert(rows.end(), {
        {Sprite, &G::bus,                   "School_bus.png",         {-97, 351},  S::Fit},
        {Sprite, &G::rearWheel,             "School_BusTier1.png",    {-242, 220}, S::One, 0, {.times = {wheel, wheel}}},
        {Sprite, &G::frontWheel,            "School_BusTier1.png",    {96, 220},   S::One, 0, {.times = {wheel, wheel}}},
    });
    // clang-format on
    return rows;
}

}  // namespace

bool GoToSchool::init() {
    if (!prologue()) return false;

    app::build(*this, rideRows(sx, sy));
    addHomeButton();
    driveIn();

    epilogue();
    return true;
}

void GoToSchool::after(float delay, void (GoToSchool::*step)()) {
    runAction(act::sequence({act::delay(delay), act::call([this, step] { (this->*step)(); })}));
}

void GoToSchool::turnWheels() {
    for (engine::Sprite* wheel : {rearWheel, frontWheel})
        wheel->runAction(act::repeatForever(act::rotateBy(1, 360)));
}

void GoToSchool::driveIn() {
    const Vec2 drive{kDriveIn * sx, 0};
    bus->runAction(act::moveTo(kDriveInSeconds, bus->position() + drive));
    rearWheel->runAction(act::moveTo(kDriveInSeconds, rearWheel->position() + drive));
    frontWheel->runAction(act::moveTo(kDriveInSeconds, frontWheel->position() + drive));
    for (engine::Sprite* puff : smokePuffs)
        puff->runAction(act::moveTo(kDriveInSeconds, puff->position() + drive));
    // Twice as far, out of sight: only where it stops is ever seen.
    busChildren->runAction(act::moveTo(kDriveInSeconds, design(kBusChildrenStop)));
    turnWheels();
    busChildren->setVisible(false);
    after(kDriveInSeconds, &GoToSchool::Stop_Wheel_Rotate);
}

void GoToSchool::Stop_Wheel_Rotate() {
    rearWheel->stopAllActions();
    frontWheel->stopAllActions();
    for (engine::Sprite* child : waitingChildren) child->setVisible(false);
    if (rideStage != kDrivingOn)
        after(kWaitAtStop, &GoToSchool::Bus_Go);
    else
        after(kWaitBeforeSchool, &GoToSchool::Go_To_NextScene);
    busChildren->setVisible(true);
}

void GoToSchool::Bus_Go() {
    playEffect(kHonk);
    turnWheels();
    for (engine::Sprite* scenery : {roadBackground1, roadBackground2})
        scenery->runAction(
            act::moveTo(kScrollSeconds, scenery->position() - Vec2{kScroll * sx, 0}));
    after(kScrollSeconds, &GoToSchool::Stop_Wheel_Rotate);
    rideStage = kDrivingOn;
}

void GoToSchool::Go_To_NextScene() { goTo("ClassRoomEntrance"); }
