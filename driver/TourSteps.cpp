#include "driver/TourSteps.h"

#include <string>

namespace driver {
namespace {

// The same touch move, n times: rubbing on one spot without letting go.
std::string rub(int n, const char* at) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += std::string("move 0 ") + at + "\n";
    return lines;
}

// The brush held at the mouth (the foam half grown), then the soap held over the hands.
const std::string kBrushingFoam = "down 0 236 181\n" + rub(70, "509 398");
const std::string kBrushingSoap = "up 0 509 398\ndown 0 810 98\n" + rub(40, "520 105");

// Into the tub, the tap opened and a toy dropped into the water; then the shampoo held over
// the head, poured and rubbed in.
constexpr const char* kBathToy =
    "drag 173 363 500 330 10\ntap 948 353\nwait 2.2\ndrag 402 159 700 290 5\nwait 0.3";
constexpr const char* kBathShampoo =
    "drag 913 199 669 373 3\ntap 745 471\nwait 1.1\ndrag 650 373 690 373 3";

// The tour waits 2 s on a screen before its own picture.
// clang-format off
const TourStep kSteps[] = {
    // at night first; then the big alarm ringing; then the character up, the stars falling
    {"WakeupRoom", "alarm", "tapnode WV_Button_DayMode.png\nwait 1"},
    {"WakeupRoom", "up", "wait 3.2\ntap 540 140\nwait 1.5"},
    // the brush rubbing the foam on the teeth; then the soap held over the hands
    {"BrushAndBath", "foam", kBrushingFoam.c_str()},
    {"BrushAndBath", "soaped", kBrushingSoap.c_str()},
    // in the tub, the tub filled and a toy rocking in it; then shampoo poured and rubbed in
    {"BathView2", "toy", kBathToy},
    {"BathView2", "shampoo", kBathShampoo},
    // three garments on; then all five, the stars and the celebration
    {"DressupView", "three", "tap 883 627\ntap 677 156\ntap 895 400\nwait 0.5"},
    {"DressupView", "dressed", "tap 645 501\nwait 2.5"},
    // the milk pouring into the mug; then the mug at the mouth; then the jam on the bread
    {"BreakFast_View", "pouring", "drag 95 339 280 330 10\nwait 0.6"},
    {"BreakFast_View", "drinking", "wait 1.6\ndrag 293 295 461 356 10\nwait 0.5"},
    {"BreakFast_View", "jam", "wait 2\ndown 0 650 195\nframes 1\nmove 0 650 330\nframes 1\nmove 0 730 330\nframes 1\nmove 0 810 330\nframes 1\nmove 0 810 272\nframes 1\nmove 0 810 340\nframes 1\nmove 0 700 340\nframes 1\nmove 0 600 330\nframes 1\nup 0 600 330\nwait 0.3"},
    // four things packed and the scale held over the bag; then all nine, the fireworks
    {"BagView", "four", "drag 824 590 357 342 5\ndrag 742 598 214 342 5\ndrag 635 285 276 121 5\ndrag 931 146 360 574 5\ndown 0 787 292\nframes 1\nmove 0 600 560\nframes 1"},
    {"BagView", "packed", "up 0 600 560\nframes 1\ndrag 635 224 276 95 5\ndrag 632 170 274 154 5\ndrag 632 116 274 190 5\ndrag 913 372 242 573 5\ndrag 787 292 286 468 5\nwait 1.2"},
    // the cupboard closed first; then open with its three buttons
    {"LibraryView", "open", "tap 547 384\nwait 0.5"},
    // the books' shared PictureBook paging: page 1 first; then page 2 come up as page 1 flips
    // away; then the voice button playing
    {"Animal_Name_Book", "page2", "tap 680 150\nwait 0.6"},
    {"Animal_Name_Book", "voice", "wait 0.6\ntap 667 715\nwait 0.15"},
    {"Spelling_Book", "page2", "tap 680 150\nwait 0.6"},
    // duck 1 flying to the stand first; then the stand showing duck 2; then duck 2 found
    {"Birds_Puzzle", "duck2", "wait 1.5"},
    {"Birds_Puzzle", "found", "tapnode Display_Duck_2.png\nwait 0.6"},
    // the bus at the stop with the children inside first; then setting off; then the scenery
    // scrolling past; the entrance's arrow at its smallest; the board on the letters
    {"GoToSchool", "honk", "wait 2.1"},
    {"GoToSchool", "scenery", "wait 2.5"},
    {"ClassRoomEntrance", "pulse", "wait 0.2"},
    // a red stroke over number 1; then part of it erased; then the pencil tray on its page 2
    {"ClassView", "stroke", "drag 250 330 700 300 30\ndrag 300 280 650 250 30\nwait 0.1"},
    {"ClassView", "erased", "tapnode Eraser_Main.png\ndrag 420 320 520 250 20\nwait 0.1"},
    {"ClassView", "tray", "tapnode Color_Pencil_Next.png\nwait 0.1"},
    {"ClassView", "letters", "tapnode Board_ABCButton.png\nwait 0.5"},
    // the butterfly completed, its fireworks going off; then APPLE spelled, dancing
    {"ClassView", "animal", "tapnode Board_PicturePuzzle.png\ndrag 617 245 330 420 10\nwait 0.6"},
    {"ClassView", "word", "tapnode Board_SpellOut.png\ntapnode SpellingTypeButton_1.png\ntapnode SpellingTypeButton_16.png\ntapnode SpellingTypeButton_16.png\ntapnode SpellingTypeButton_12.png\ntapnode SpellingTypeButton_5.png\nwait 0.35"},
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
// clang-format on

}  // namespace

std::span<const TourStep> tourSteps() { return kSteps; }

}  // namespace driver
