// Bag packing: the layout, in place from the first frame, packing during the drag, the ending
// once.
#include <string>

#include "game/ScreenFixture.h"
#include "levels/home/BagView.h"

namespace {

using engine::Vec2;

// Shows the level and plays it by touch, checking the view's public nodes and counters after each
// step. Things are numbered from 1 in messages and in packThing, while the arrays start at 0.
class BagViewTest : public ScreenFixture {
  protected:
    BagView* settled() {
        auto* b = show<BagView>();
        advance(1.1);
        return b;
    }
    int childrenShowing(BagView* b, const std::string& image) {
        int n = 0;
        // The comparison adds 1 for each child with that image.
        for (engine::Node* child : b->children()) n += child->imageName() == image;
        return n;
    }
    void packThing(BagView* b, int thing) {
        // Both centres are read before the touch, because packing moves the button far off the
        // window. The drag then goes through the midpoint with a frame after each step, as a
        // finger would.
        const Vec2 from = centreOf(b->itemButtons[thing - 1]);
        const Vec2 to = centreOf(b->bagItems[thing - 1]);
        down(from.x, from.y);
        frames(1);
        move((from.x + to.x) / 2, (from.y + to.y) / 2);
        frames(1);
        move(to.x, to.y);
        frames(1);
        up(to.x, to.y);
        frames(1);
    }
};

TEST_F(BagViewTest, ThingsInTheirPlacesFromTheFirstFrame) {
    auto* b = show<BagView>();
    frames(1);
    const struct {
        Vec2 at;
        float scale;
        float rotation;
    } buttons[] = {
        {{824, 590}, 0.9f, 0}, {{742, 598}, 0.9f, 0}, {{635, 285}, 1, -90},
        {{635, 224}, 1, -90},  {{632, 170}, 1, -90},  {{632, 116}, 1, -90},
        {{931, 146}, 1, 0},    {{913, 372}, 1, 0},    {{787, 292}, 1, 0},
    };
    for (int i = 0; i < BagView::kThings; ++i) {
        const engine::Sprite* button = b->itemButtons[i];
        EXPECT_EQ(button->position(), buttons[i].at) << "thing " << i + 1;
        EXPECT_FLOAT_EQ(button->scaleX(), buttons[i].scale) << "thing " << i + 1;
        EXPECT_FLOAT_EQ(button->rotation(), buttons[i].rotation) << "thing " << i + 1;
        // Buttons at 6 are drawn over the bag's parts at 5, and these over the packed things at 0.
        EXPECT_EQ(button->localZOrder(), 6);
        EXPECT_FALSE(b->bagItems[i]->isVisible());
        EXPECT_EQ(b->bagItems[i]->localZOrder(), 0);
    }
    EXPECT_EQ(b->bagBody->position(), Vec2(284, 401));
    const Vec2 parts[] = {{291, 471}, {242, 568}, {359, 576}, {285, 145}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b->bagParts[i]->position(), parts[i]);
        EXPECT_EQ(b->bagParts[i]->localZOrder(), 5);
    }
    EXPECT_EQ(b->homeButton->position(), Vec2(-425, 220));
}

// Packed while the finger is still down; a release elsewhere brings every other thing back.
TEST_F(BagViewTest, PackedTheMomentItTouchesItsPlace) {
    auto* b = settled();
    down(632, 116);  // pen 2
    frames(1);
    move(500, 300);
    frames(1);
    // Away from its place the thing just follows the finger.
    EXPECT_EQ(b->itemButtons[5]->position(), Vec2(500, 300));
    mark();
    move(274, 190);
    frames(1);
    // No release has happened yet: reaching the place is what packs the thing.
    EXPECT_EQ(playCount("button_click_sound_2.mp3"), 1);
    EXPECT_FALSE(b->itemButtons[5]->isVisible());
    // A packed button is hidden and also parked at x 2500, beyond the right edge of the window.
    EXPECT_FLOAT_EQ(b->itemButtons[5]->position().x, 2500);
    EXPECT_TRUE(b->bagItems[5]->isVisible());
    EXPECT_EQ(b->placedCount, 1);
    // 0 means nothing is held, so the release that follows has nothing to bring back.
    EXPECT_EQ(b->selectedItem, 0);
    up(274, 190);
    frames(1);
    EXPECT_FLOAT_EQ(b->itemButtons[5]->position().x, 2500) << "a packed thing stays packed";
}

// Two fireworks and one "Good_Job.mp3" for the ninth thing only; the slide over 1 s; nothing
// 2 s later (this level's Next_View does nothing).
TEST_F(BagViewTest, NinthThingEndsTheLevelOnce) {
    auto* b = settled();
    for (int thing = 1; thing <= 8; ++thing) packThing(b, thing);
    EXPECT_EQ(b->placedCount, 8);
    EXPECT_EQ(childrenShowing(b, "Fireworks.plist"), 0);
    mark();
    packThing(b, 9);
    EXPECT_EQ(b->placedCount, 9);
    EXPECT_EQ(playCount("Good_Job.mp3"), 1);
    // Has to stop the test on a mismatch, since the loop below indexes a table of two places by
    // the number of fireworks found.
    ASSERT_EQ(childrenShowing(b, "Fireworks.plist"), 2);
    const Vec2 fireworks[] = {{353, 641}, {663, 450}};
    int k = 0;
    for (engine::Node* child : b->children())
        if (child->imageName() == "Fireworks.plist") {
            EXPECT_EQ(child->position(), fireworks[k++]);
            EXPECT_EQ(child->localZOrder(), 10);
            EXPECT_TRUE(child->isVisible());
        }
    advance(0.5);
    // Halfway through the slide the body must lie strictly between its start at 284 and its end at
    // 534, which shows that it moves gradually and does not jump.
    EXPECT_GT(b->bagBody->position().x, 284);
    EXPECT_LT(b->bagBody->position().x, 534);
    advance(0.55);
    EXPECT_EQ(b->bagBody->position(), Vec2(534, 401));
    for (int i = 0; i < BagView::kThings; ++i) EXPECT_TRUE(b->bagItems[i]->isVisible());
    EXPECT_FLOAT_EQ(b->bagItems[6]->position().x, 610);
    // Well past the 2 s after which an ending could follow, so a repeated sound or extra stars
    // would show up in the counts below.
    advance(5);
    EXPECT_EQ(playCount("Good_Job.mp3"), 1);
    EXPECT_EQ(childrenShowing(b, "Fireworks.plist"), 2);
    EXPECT_EQ(childrenShowing(b, "Falling_MultiColor_Star.plist"), 0);
    EXPECT_TRUE(audioCalls("stopAllEffects").empty()) << "the effects are not stopped";
}

}  // namespace
