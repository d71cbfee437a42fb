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
    // the kick from the left with the ball about to fly; then panned to the right half, the
    // character carried to its left edge; the see-saw; the slide; zoomed in to 2 on the slide
    {"PlayGround", "football", "down 0 500 318\nmove 0 250 330\nup 0 250 330\nwait 1.4"},
    {"PlayGround", "panned", "wait 2\ndrag 237 399 1000 318 6\ndrag 700 650 100 650 8\n"
                             "wait 0.5\ndrag 700 650 100 650 8\nwait 0.5"},
    {"PlayGround", "seesaw", "down 0 40 318\nmove 0 314 343\nup 0 314 343\nwait 1"},
    {"PlayGround", "slide", "wait 7.5\ndown 0 167 421\nmove 0 600 700\nframes 1\n"
                            "move 0 818 384\nup 0 818 384\nwait 1.5"},
    {"PlayGround", "zoomed", "wait 2\npinch 412 384 612 384 112 384 912 384 10\nwait 0.5"},
};

}  // namespace

std::span<const TourStep> tourSteps() { return kSteps; }

}  // namespace driver
