#include "driver/TourSteps.h"

namespace driver {
namespace {

// The tour waits 2 s on a screen before its own picture.
const TourStep kSteps[] = {
    // at night first; then the big alarm ringing; then the character up, the stars falling
    {"WakeupRoom", "alarm", "tapnode WV_Button_DayMode.png\nwait 1"},
    {"WakeupRoom", "up", "wait 3.2\ntap 540 140\nwait 1.5"},
    // three garments on; then all five, the stars and the celebration
    {"DressupView", "three", "tap 883 627\ntap 677 156\ntap 895 400\nwait 0.5"},
    {"DressupView", "dressed", "tap 645 501\nwait 2.5"},
};

}  // namespace

std::span<const TourStep> tourSteps() { return kSteps; }

}  // namespace driver
