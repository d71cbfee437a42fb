// Dress-up: the layout for a boy and for a girl, putting garments on, the pulse, the stars and
// the celebration, the blink.
#include <string>
#include <vector>

#include "app/Globals.h"
#include "game/ScreenFixture.h"
#include "levels/home/DressupView.h"

namespace {

using app::Garment;
using engine::Vec2;

constexpr const char* kClick = "button_click_sound_2.mp3";
constexpr const char* kGoodJob = "Good_Job.mp3";

class DressupViewTest : public ScreenFixture {
  protected:
    // Opens the screen and lets 1.1 s pass so that taps meet a layout at rest. Tests that time
    // something from the opening itself call show() directly instead.
    DressupView* settled() {
        auto* d = show<DressupView>();
        advance(1.1);
        return d;
    }
    // Garment converts to an index by a cast, since both the wardrobe and the worn pictures are
    // arrays in the order of that enum.
    static size_t at(Garment g) { return static_cast<size_t>(g); }
    // Counts direct children by image name, adding each comparison as 0 or 1. Particle effects are
    // found in the same way, under the name of their plist.
    int childrenShowing(DressupView* d, const std::string& image) {
        int n = 0;
        for (engine::Node* child : d->children()) n += child->imageName() == image;
        return n;
    }
};

// Creation order is drawing order (every node at z 0); only the character's gender is made.
TEST_F(DressupViewTest, LayoutForABoyAndForAGirl) {
    const struct {
        int character;
        std::vector<std::string> images;
    } cases[] = {
        {1,
         {"Dressup_Background.png", "Dressup_Cupboardcupboard.png", "body_boy.png",
          "Dressup_Boy1_Happy.png", "Dressup_Boy_Eye1.png", "Thumb_boy_bottom.png",
          "Thumb_boy_shoe.png", "Thumb_boy_socks.png", "Thumb_boy_tie.png", "Thumb_boy_top.png",
          "Main_boy_bottom.png", "Main_boy_socks.png", "Main_boy_shoe.png", "Main_boy_top.png",
          "Main_boy_tie.png", ""}},
        {4,
         {"Dressup_Background.png", "Dressup_Cupboardcupboard.png", "body_girl.png",
          "Dressup_Girl2_Happy.png", "Dressup_Girl2_Eye1.png", "Thumb_girl_bottom.png",
          "Thumb_girl_shoes.png", "Thumb_girl_socks.png", "Thumb_girl_tie.png",
          "Thumb_girl_top.png", "Main_GIRL_BOTTOM.png", "Main_GIRL_SOCKS.png",
          "Main_GIRL_SHOES.png", "Main_GIRL_TOP.png", "Main_GIRL_TIE.png", ""}},
    };
    for (const auto& c : cases) {
        // The global has to be set before show(), because the screen chooses its pictures from it
        // while it is being built.
        Which_Character = c.character;
        auto* d = show<DressupView>();
        std::vector<std::string> images;
        for (engine::Node* child : d->children()) {
            images.push_back(child->imageName());
            const bool isMenu = child == d->homeMenu;
            EXPECT_EQ(child->localZOrder(), isMenu ? 15 : 0) << child->imageName();
            // rfind with position 0 can match at the very start alone, so this is a test for the
            // prefix. The pictures with it are the garments on the body, which start hidden.
            const bool worn = child->imageName().rfind("Main_", 0) == 0;
            EXPECT_EQ(child->isVisible(), !worn) << child->imageName();
            if (!isMenu) {
                EXPECT_GT(child->contentSize().width, 0) << child->imageName();
            }
        }
        // Comparing whole vectors checks the number and the order of the children together, so a
        // picture added, dropped or moved fails here.
        EXPECT_EQ(images, c.images) << "character " << c.character;
        EXPECT_EQ(d->wardrobeThumbs[at(Garment::Shoes)]->position(), Vec2(677, 156));
        EXPECT_EQ(d->wornGarments[at(Garment::Tie)]->position(), Vec2(249, 384));
        EXPECT_EQ(d->face->position(), Vec2(250, 378));
        EXPECT_EQ(d->homeButton->position(), Vec2(-425, 200));
        EXPECT_EQ(d->homeButton->tag(), 5000);
    }
}

// One release on the overlap of the bottom and the top puts on both: two clicks.
TEST_F(DressupViewTest, OneReleaseOnTwoGarmentsPutsOnBoth) {
    auto* d = settled();
    // The tap below proves something only if both pictures lie under one point, so the overlap is
    // asserted first.
    ASSERT_TRUE(d->wardrobeThumbs[at(Garment::Bottom)]->boundingBox().intersectsRect(
        d->wardrobeThumbs[at(Garment::Top)]->boundingBox()))
        << "the placeholders must overlap for this case";
    mark();
    tap(645, 501);
    EXPECT_EQ(playCount(kClick), 2);
    EXPECT_EQ(d->garmentsWorn, 2);
    EXPECT_TRUE(d->wornGarments[at(Garment::Bottom)]->isVisible());
    EXPECT_TRUE(d->wornGarments[at(Garment::Top)]->isVisible());
    mark();
    // A second tap on the same spot must be silent and leave the count at 2: garments already on
    // are not counted again.
    tap(645, 501);
    EXPECT_EQ(playCount(kClick), 0);
    EXPECT_EQ(d->garmentsWorn, 2);
}

// The tapped wardrobe picture shrinks to 0.8 in 0.2 s and grows back in 0.2 s.
TEST_F(DressupViewTest, TappedGarmentPulses) {
    auto* d = settled();
    engine::Sprite* tie = d->wardrobeThumbs[at(Garment::Tie)];
    tap(895, 400);
    // One frame short of the 0.2 s shrink, hence the tolerance of 0.02 around 0.8. A further 0.1 s
    // is about halfway through growing back, near 0.9, and the last 0.15 s pass the end at 0.4 s.
    advance(0.2 - 1.0 / 60);
    EXPECT_NEAR(tie->scale(), 0.8, 0.02);
    advance(0.1);
    EXPECT_GT(tie->scale(), 0.85);
    EXPECT_LT(tie->scale(), 0.95);
    advance(0.15);
    EXPECT_FLOAT_EQ(tie->scale(), 1);
}

// Stars at once after the fifth, the celebration 2 s later, the effects stopped 4 s after it.
TEST_F(DressupViewTest, FifthGarmentStarsThenCelebration) {
    auto* d = settled();
    // Four garments, none tapped twice, must bring no stars; the fifth tap below sets them off in
    // the same frame sequence, without waiting.
    for (Vec2 p : {Vec2{883, 627}, Vec2{677, 156}, Vec2{895, 400}, Vec2{645, 400}}) tap(p);
    EXPECT_EQ(childrenShowing(d, "Star_Particle.plist"), 0);
    tap(649, 600);
    ASSERT_EQ(childrenShowing(d, "Star_Particle.plist"), 1);
    for (engine::Node* child : d->children())
        if (child->imageName() == "Star_Particle.plist") {
            EXPECT_EQ(child->position(), Vec2(247, 437));
            // Layer 10 puts the stars above the pictures at 0 and below the home menu at 15.
            EXPECT_EQ(child->localZOrder(), 10);
        }
    mark();
    // Stops one frame before the 2 s are up to show that the sound is not early; two more frames
    // then carry the clock past the mark.
    advance(2 - 1.0 / 60);
    EXPECT_FALSE(playedFile(kGoodJob));
    frames(2);
    EXPECT_EQ(playCount(kGoodJob), 1);
    EXPECT_EQ(childrenShowing(d, "Falling_MultiColor_Star.plist"), 1);
    // The count is taken once the celebration has begun, so the difference of 1 after 4 s belongs
    // to its own end and not to earlier stops.
    const size_t stopsBefore = audioCalls("stopAllEffects").size();
    advance(4);
    EXPECT_EQ(audioCalls("stopAllEffects").size(), stopsBefore + 1);
    advance(10);
    EXPECT_EQ(playCount(kGoodJob), 1) << "the celebration comes once";
    EXPECT_EQ(sceneName(), "DressupView");
}

TEST_F(DressupViewTest, EyesBlinkEveryThreeSeconds) {
    auto* d = show<DressupView>();
    // The clock runs from the opening, so settled() would spoil the timing. The eyes are open one
    // frame before 3 s, changed about 0.08 s after it and open again by about 3.28 s.
    advance(3 - 1.0 / 60);
    EXPECT_EQ(d->eyes->imageName(), "Dressup_Boy_Eye1.png");
    advance(0.1);
    EXPECT_NE(d->eyes->imageName(), "Dressup_Boy_Eye1.png");
    advance(0.2);
    EXPECT_EQ(d->eyes->imageName(), "Dressup_Boy_Eye1.png");
}

}  // namespace
