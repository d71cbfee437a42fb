// Breakfast: the layout, the carton tipped while it pours and upright when back, the eating
// faces for a boy and for a girl.
#include <string>
#include <vector>

#include "app/Globals.h"
#include "game/ScreenFixture.h"
#include "levels/home/BreakFast_View.h"

namespace {

using engine::Vec2;
using B = BreakFast_View;

// Plays the breakfast screen through simulated touches and a stepped clock, then reads its public
// sprites and state fields. The steps build on one another: spreadHoney() has to come before the
// bread can be dragged to the mouth as jam bread, and the carton is poured before the mug is
// drunk. Touches go through drag() when only the outcome matters, and through single down and move
// calls when a check is needed while the finger is still on the screen.
class BreakFast_ViewTest : public ScreenFixture {
  protected:
    // The layout test calls show() directly instead, because it reads the nodes as they stand
    // before any time has passed.
    B* settled() {
        auto* b = show<B>();
        advance(1.1);
        return b;
    }
    // Down, a move per point with a frame after each, up at the last.
    void drag(std::initializer_list<Vec2> points) {
        // The list needs at least one point: begin() of an empty list must not be dereferenced.
        const Vec2 first = *points.begin();
        down(first.x, first.y);
        frames(1);
        Vec2 last = first;
        // The first point is visited again, so the first move has no displacement and the real
        // travel starts with the second.
        for (Vec2 p : points) {
            move(p.x, p.y);
            frames(1);
            last = p;
        }
        up(last.x, last.y);
        frames(1);
    }
    // The path starts beside the spoon at (661, 195), rises to 330 to pass above the jar walls,
    // dips to 272 at x 810, between the walls at 738 and 866, and ends above the bread. Afterwards
    // breadState is expected to be kJamSpread.
    void spreadHoney() {
        drag({{650, 195},
              {650, 330},
              {730, 330},
              {810, 330},
              {810, 272},
              {810, 340},
              {700, 340},
              {600, 330}});
    }
};

// The pointer to member lets one constant table name a field and be applied to whichever screen
// instance is shown.
struct NodeRow {
    engine::Sprite* B::*member;
    const char* image;
    Vec2 position;
    int z;
    bool visible;
};

TEST_F(BreakFast_ViewTest, LayoutOfTheNamedNodes) {
    auto* b = show<B>();
    // The expected pictures are those of the first boy, the character in force when no test has
    // set another.
    const NodeRow rows[] = {
        {&B::bodySprite, "body_boy_with_apron.png", {484, 339}, 0, true},
        {&B::face, "BreakFast_Boy1_Happy.png", {484, 339}, 0, true},
        {&B::eyes, "Breakfast_Boy_Eye1.png", {484, 339}, 0, true},
        {&B::holdingHand, "Breakfast_Hand.png", {380, 250}, 10, false},
        {&B::mouthTarget, "red_dot.png", {485, 457}, 0, false},
        {&B::cereal, "Breakfast_chocos1.png", {183, 210}, 5, true},
        {&B::bowlTarget, "red_dot.png", {196, 220}, 5, false},
        {&B::honeyTarget, "red_dot.png", {810, 202}, 5, false},
        {&B::strawberryTarget, "red_dot.png", {954, 226}, 5, false},
        {&B::milkCarton, "Breakfast_milkbox.png", {95, 339}, 4, true},
        {&B::mugBack, "Breakfast_mug_part_1.png", {293, 295}, 4, true},
        {&B::milkInMug, "Breakfast_MilkInMug_1.png", {302, 346}, 4, true},
        {&B::mugFront, "Breakfast_mug_part_2.png", {293, 295}, 4, true},
        {&B::mugTarget, "red_dot.png", {309, 306}, 4, false},
        {&B::mugRim, "red_dot.png", {456456, 4564564480.0f}, 4, false},
        {&B::bread, "BreakFast_bread.png", {548, 240}, 5, true},
        {&B::breadJam, "BreakFast_honny_jam.png", {548, 240}, 5, false},
        {&B::spoon, "BreakFast_spoon.png", {661, 195}, 5, true},
        {&B::jamSpoon, "BreakFast_spoon_on_jam_honny.png", {661, 195}, 5, false},
        {&B::spoonTip, "red_dot.png", {456456, 456456}, 5, false},
    };
    for (const auto& row : rows) {
        const engine::Sprite* s = b->*row.member;
        // ASSERT ends the test here, since the checks below would dereference a null sprite.
        ASSERT_NE(s, nullptr) << row.image;
        EXPECT_EQ(s->imageName(), row.image);
        EXPECT_EQ(s->position(), row.position) << row.image;
        EXPECT_EQ(s->localZOrder(), row.z) << row.image;
        EXPECT_EQ(s->isVisible(), row.visible) << row.image;
    }
    // With this anchor (661, 195) marks a point four fifths along the spoon's width, not its
    // middle.
    EXPECT_EQ(b->spoon->anchorPoint(), Vec2(0.8f, 0.5f));
    // Two pairs: 738 and 866 enclose the honey target at x 810, 877 and 1008 the strawberry target
    // at x 954.
    const Vec2 walls[] = {{738, 230}, {866, 230}, {877, 250}, {1008, 250}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(b->jarWalls[i]->position(), walls[i]);
        EXPECT_EQ(b->jarWalls[i]->localZOrder(), 10);
        EXPECT_FALSE(b->jarWalls[i]->isVisible());
    }
    // The two streams fall from the start, hidden until the carton pours.
    for (engine::Sprite* stream : {b->bowlStream, b->mugStream}) {
        EXPECT_FALSE(stream->isVisible());
        EXPECT_EQ(stream->runningActionCount(), 1u);
        EXPECT_EQ(stream->localZOrder(), 8);
    }
    EXPECT_EQ(b->homeButton->position(), Vec2(-425, 220));
}

TEST_F(BreakFast_ViewTest, CartonTipsWhilePouringAndStandsUprightWhenBack) {
    auto* b = settled();
    // Starts on the carton's own position and ends near the mug target at (309, 306). The finger
    // has lifted by the time of the checks, so pouring must outlast the touch.
    drag({{95, 339}, {130, 336}, {170, 334}, {210, 332}, {250, 330}, {280, 330}});
    EXPECT_TRUE(b->mugStream->isVisible());
    EXPECT_FLOAT_EQ(b->milkCarton->rotation(), 45);
    // Raised from 4 to 6 to be drawn over the mug's parts, which stay at 4.
    EXPECT_EQ(b->milkCarton->localZOrder(), 6);
    advance(2.1);
    EXPECT_FALSE(b->mugStream->isVisible());
    EXPECT_FLOAT_EQ(b->milkCarton->rotation(), 0);
    EXPECT_EQ(b->milkCarton->localZOrder(), 4);
    EXPECT_EQ(b->milkCarton->position(), Vec2(95, 339));
}

// Ten faces at 0.5 s: a boy normal, happy, ... ending happy; a girl happy, normal, ... ending
// normal (her normal face spelled with a capital N).
TEST_F(BreakFast_ViewTest, EatingFacesForABoyAndForAGirl) {
    const struct {
        int character;
        const char* first;
        const char* last;
    } cases[] = {
        {1, "BreakFast_Boy1_normal.png", "BreakFast_Boy1_Happy.png"},
        {2, "BreakFast_Girl1_Happy.png", "BreakFast_Girl1_Normal.png"},
    };
    for (const auto& c : cases) {
        // Set before settled(), because the screen picks its pictures for the character while it
        // is being built. Each round shows a new screen, so the honey has to be spread again.
        Which_Character = c.character;
        auto* b = settled();
        spreadHoney();
        ASSERT_EQ(b->breadState, B::kJamSpread);
        drag({{548, 240}, {530, 280}, {510, 320}, {495, 360}, {485, 400}});
        ASSERT_EQ(b->breadState, B::kBreadEaten);
        EXPECT_EQ(b->face->imageName(), c.first) << c.character;
        // Ten faces of 0.5 s fill these 5 s. The bread is then at about half size, halfway through
        // its shrinking; the tolerance absorbs the frame steps.
        advance(5);
        EXPECT_EQ(b->face->imageName(), c.last) << c.character;
        EXPECT_NEAR(b->bread->scale(), 0.5, 0.02);
        advance(5.1);
        EXPECT_FLOAT_EQ(b->bread->scale(), 0);
        EXPECT_EQ(b->bread->imageName(), "BreakFast_honey_4.png");
    }
}

// While the mug is at the mouth (2 s) the bread stays on its plate.
TEST_F(BreakFast_ViewTest, BreadStaysWhileTheMugIsAtTheMouth) {
    auto* b = settled();
    spreadHoney();
    drag({{95, 339}, {130, 336}, {170, 334}, {210, 332}, {250, 330}, {280, 330}});
    // Waits for the pour to end and the carton to return before the mug is picked up.
    advance(2.1);
    drag({{293, 295}, {330, 310}, {370, 325}, {410, 340}, {440, 350}, {461, 356}});
    ASSERT_EQ(b->mugState, B::kMilkDrunk);
    // Done by hand instead of with drag(), so that the bread is checked while the finger is still
    // down; after a release, an unmoved position would prove less.
    down(548, 240);
    frames(1);
    move(530, 280);
    frames(1);
    EXPECT_EQ(b->bread->position(), Vec2(548, 240));
    EXPECT_EQ(b->draggedFood, B::kNoFood);
    up(530, 280);
    // The frames since the mug arrived already count towards its 2 s, so two more seconds are
    // enough to bring it back.
    advance(2);
    EXPECT_EQ(b->mugBack->position(), Vec2(293, 295));
    drag({{548, 240}, {530, 280}, {510, 320}, {495, 360}, {485, 400}});
    EXPECT_EQ(b->breadState, B::kBreadEaten);
    // Four completed drags make only two tasks, so preparatory steps do not count, and the refused
    // touch on the bread added nothing.
    EXPECT_EQ(b->tasksDone, 2);
}

}  // namespace
