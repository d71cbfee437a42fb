// The wash basin: what a script cannot set up, opacities at the edges of their range, and the
// blink and mouth frames of another character.
#include <string>

#include "app/Globals.h"
#include "game/ScreenFixture.h"
#include "levels/home/BrushAndBath.h"

namespace {

class BrushAndBathTest : public ScreenFixture {
  protected:
    BrushAndBath* settled() {
        auto* b = show<BrushAndBath>();
        advance(1.5);  // past the slide-in
        return b;
    }
    // Down on the towel and one move onto the hands at the basin.
    void wipeOnce() {
        down(95, 115);
        move(520, 105);
    }
};

// The towel lowers by 5 and stops at 0: a sprite at 3 or 4 goes to 0 without wrapping round to
// a full white, and without counting the task, which needs a sprite below 3 first.
TEST_F(BrushAndBathTest, TowelStopsAtZero) {
    for (int start : {3, 4}) {
        auto* b = settled();
        for (engine::Sprite* foam : b->handFoam) foam->setOpacity(static_cast<uint8_t>(start));
        wipeOnce();
        for (engine::Sprite* foam : b->handFoam) EXPECT_EQ(foam->opacity(), 0) << start;
        EXPECT_EQ(b->handsTaskDone, 0) << start;
        move(520, 105);
        EXPECT_EQ(b->handsTaskDone, 1) << start;
        up(520, 105);
    }
}

// The soap adds 5 and stops at 255, from any opacity.
TEST_F(BrushAndBathTest, SoapStopsAtFull) {
    auto* b = settled();
    for (engine::Sprite* foam : b->handFoam) foam->setOpacity(253);
    down(810, 98);
    move(520, 105);
    for (engine::Sprite* foam : b->handFoam) EXPECT_EQ(foam->opacity(), 255);
    move(520, 105);
    for (engine::Sprite* foam : b->handFoam) EXPECT_EQ(foam->opacity(), 255);
    up(520, 105);
}

// The foam on the teeth: 253 takes 2 more to 255 and the next rub finishes the brushing.
TEST_F(BrushAndBathTest, TeethFoamFromOddOpacity) {
    auto* b = settled();
    down(236, 181);
    move(509, 398);  // the foam is cleared by the touch-down, so set it once the rub has begun
    for (engine::Sprite* foam : b->mouthFoam) foam->setOpacity(253);
    move(509, 398);
    EXPECT_EQ(b->mouthFoam[1]->opacity(), 255);
    EXPECT_EQ(b->brushTaskDone, 0);
    move(509, 398);
    EXPECT_EQ(b->brushTaskDone, 1);
    up(509, 398);
}

// The girl's art: her face, her eyes blinking every 3 s and her mouth frames after the mug.
// The mug at the mouth is the drink under way, wherever the mug is drawn: nudged off its place
// it still keeps the brush and the soap away, and stopping every action on the layer (as the
// soap does) does not cancel the drink.
TEST_F(BrushAndBathTest, DrinkPendingIsTheMugAtTheMouth) {
    auto* b = settled();
    down(936, 152);
    move(526, 380);
    up(526, 380);
    ASSERT_EQ(b->mugState, 2);
    EXPECT_TRUE(b->mugAtMouth());
    for (engine::Sprite* part : b->mugParts)
        part->setPosition(part->position() + engine::Vec2{3, 0});
    EXPECT_TRUE(b->mugAtMouth());
    tap(236, 181);
    EXPECT_EQ(b->brushActive, 0);
    b->stopAllActions();
    advance(2.0);
    EXPECT_EQ(b->mugTaskDone, 1);
    EXPECT_FALSE(b->mugAtMouth());
    tap(810, 98);
    EXPECT_EQ(b->soapState, 2) << "the soap works again once the drink is over";
}

TEST_F(BrushAndBathTest, GirlArt) {
    Which_Character = 2;
    auto* b = settled();
    EXPECT_EQ(b->face->imageName(), "BrushView_Girl1_normal.png");
    EXPECT_EQ(b->eyes->imageName(), "BrushView_Girl1_Eye_1.png");
    advance(3.0 - 1.5 + 0.05);
    EXPECT_EQ(b->eyes->imageName(), "BrushView_Girl1_Eye_2.png");
    down(936, 152);
    move(540, 330);
    up(540, 330);
    advance(2.05);
    EXPECT_EQ(b->face->imageName(), "Girl1_Mouth_Anim_1.png");
    advance(2.1);
    EXPECT_EQ(b->face->imageName(), "BrushView_Girl1_normal.png");
    EXPECT_EQ(b->mugTaskDone, 1);
}

}  // namespace
