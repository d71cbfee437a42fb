/*
 * Shows the classroom door and keeps its arrow pulsing until a touch inside a fixed rectangle
 * moves on to the classroom board.
 */
#include "levels/school/ClassRoomEntrance.h"

#include "app/Layout.h"
#include "engine/actions/Actions.h"

namespace act = engine::act;

namespace {

using enum app::Kind;
using S = app::Scale;
using E = ClassRoomEntrance;

// An open rectangle: its borders do not count.
constexpr float kLeft = 362, kRight = 726, kBottom = 342, kTop = 556;
constexpr float kPulseSeconds = 0.2f;
constexpr float kPulseDepth = 0.8f;

// clang-format off
const app::Rows<E> kRows = {
    {Sprite, &E::entranceBackground, "ClassView_Bg.png", {512, 384}, S::Fit},
    {Sprite, &E::entranceArrow,      "arrow.png",        {552, 580}, S::Fit},
};
// clang-format on

}  // namespace

bool ClassRoomEntrance::init() {
    if (!prologue()) return false;

    app::build(*this, kRows);
    addHomeButton();
    pulseArrow();

    epilogue();
    return true;
}

void ClassRoomEntrance::pulseArrow() {
    // The targets are absolute scales, so both carry the mean scale: at a mean scale of 0.5 the
    // arrow swings between 0.4 and 0.5, one pulse in 0.4 seconds.
    entranceArrow->runAction(
        act::repeatForever(act::sequence({act::scaleTo(kPulseSeconds, kPulseDepth * meanScale()),
                                          act::scaleTo(kPulseSeconds, meanScale())})));
}

bool ClassRoomEntrance::inEntrance(engine::Vec2 p) const {
    // Each axis has its own scale: with sx = 2 the x range becomes 724 to 1452.
    return p.x > kLeft * sx && p.x < kRight * sx && p.y > kBottom * sy && p.y < kTop * sy;
}

bool ClassRoomEntrance::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    if (inEntrance(updateTouchPoint(touch))) goTo("ClassView");
    return true;
}
