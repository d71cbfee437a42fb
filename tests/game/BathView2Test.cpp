// The bath: what a script cannot set up. Lather that stops at full, a toy that is gone while it
// is dragged, the girl's art in both places, and the blinks.
#include <string>

#include "app/Globals.h"
#include "game/ScreenFixture.h"
#include "levels/home/BathView2.h"

namespace {

constexpr float kFaceX = 669, kFaceY = 373;

class BathView2Test : public ScreenFixture {
  protected:
    // In the tub, past the slide-in.
    BathView2* inTub() {
        auto* b = show<BathView2>();
        advance(1.7);
        down(173, 363);
        move(500, 330);
        up(500, 330);
        EXPECT_EQ(b->inTub, 2);
        return b;
    }
    // The tub filled, and one toy dropped into the water at (700, 290).
    BathView2* oneToy() {
        auto* b = inTub();
        tap(948, 353);
        advance(2.2);
        down(402, 159);
        move(700, 290);
        up(700, 290);
        EXPECT_EQ(b->toysInTub, 1);
        return b;
    }
};

// Soap and head rubbing add 5 and stop at 255 from any opacity.
TEST_F(BathView2Test, LatherStopsAtFull) {
    auto* b = inTub();
    down(133, 170);
    move(kFaceX, kFaceY);
    for (engine::Sprite* bubble : b->bathBubbles)
        if (bubble->opacity() > 0) bubble->setOpacity(253);
    int lathered = 0;
    move(kFaceX, kFaceY);
    for (engine::Sprite* bubble : b->bathBubbles) {
        if (bubble->opacity() == 0) continue;
        ++lathered;
        EXPECT_EQ(bubble->opacity(), 255);
    }
    EXPECT_GT(lathered, 0);
    up(kFaceX, kFaceY);
}

// A toy that leaves the layer while it is held is let go; nothing follows a missing node.
TEST_F(BathView2Test, ToyGoneWhileHeld) {
    auto* b = oneToy();
    engine::Sprite* inWater = b->toyInTub(BathView2::kFirstToyTag);
    ASSERT_NE(inWater, nullptr);
    down(700, 290);
    EXPECT_EQ(b->selectedToyTag, BathView2::kFirstToyTag);
    b->removeChild(inWater);
    move(710, 295);
    EXPECT_EQ(b->selectedToyTag, 0);
    up(710, 295);
    down(700, 290);
    EXPECT_EQ(b->selectedToyTag, 0);
    up(700, 290);
}

// The new toy is a copy of the held one: its picture, 0.7 of the mean scale, z 2, rocking.
TEST_F(BathView2Test, ToyInWaterRocks) {
    auto* b = oneToy();
    engine::Sprite* inWater = b->toyInTub(BathView2::kFirstToyTag);
    ASSERT_NE(inWater, nullptr);
    EXPECT_EQ(inWater->imageName(), b->toy->imageName());
    EXPECT_FLOAT_EQ(inWater->scale(), 0.7f);
    EXPECT_EQ(inWater->localZOrder(), 2);
    advance(0.5);
    EXPECT_NEAR(inWater->rotation(), -20, 0.5);
    advance(0.5);
    EXPECT_NEAR(inWater->rotation(), 20, 0.5);
}

// The girl: standing and tub art, both blinks every 3 s once each has started.
TEST_F(BathView2Test, GirlArtAndBlinks) {
    Which_Character = 2;
    auto* b = show<BathView2>();
    EXPECT_EQ(b->standingEyes->imageName(), "wakeup_stand_girl_1_eye_1.png");
    EXPECT_EQ(b->tubBody->imageName(), "Bath_Girl_Body.png");
    EXPECT_EQ(b->tubFace->imageName(), "BathTub_Girl1_normal.png");
    EXPECT_EQ(b->tubEyes->imageName(), "BathTub_Girl1_Eye1.png");
    advance(3.05);
    EXPECT_EQ(b->standingEyes->imageName(), "wakeup_stand_girl_1_eye_2.png");
    advance(0.5);
    down(173, 363);
    move(500, 330);
    up(500, 330);
    advance(2.9);
    EXPECT_EQ(b->tubEyes->imageName(), "BathTub_Girl1_Eye1.png");
    advance(0.15);
    EXPECT_EQ(b->tubEyes->imageName(), "BathTub_Girl1_Eye2.png");
}

}  // namespace
