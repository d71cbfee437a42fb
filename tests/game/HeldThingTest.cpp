// Things a finger holds. A touch the system takes away (cancelled) ends as a lift at its last
// point would: the thing is let go and the next touch, wherever it begins, drags nothing. A held
// thing belongs to the finger that picked it up: another finger coming down, moving or lifting
// neither takes it over nor drops it.
#include <ostream>
#include <string>
#include <vector>

#include "game/ScreenFixture.h"
#include "levels/home/BagView.h"
#include "levels/home/BathView2.h"
#include "levels/home/BreakFast_View.h"
#include "levels/home/BrushAndBath.h"
#include "levels/playground/PlayGround.h"
#include "menus/Level_Selection.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

struct CancelCase {
    const char* name;
    engine::Scene* (*createScene)();
    double settle;  // seconds before the finger goes down: slide-ins over
    Vec2 grab;      // the finger goes down here, on the thing
    Vec2 carry;     // and moves here, where it is cancelled
    // The thing the finger held.
    engine::Node* (*held)(engine::Layer*);
    bool springsBack;  // a lift puts it back where it was
    const char* stateName;
    int releasedValue;  // what that state number reads once the thing is let go
    Vec2 nextTouch;     // the next touch begins on nothing here
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

// The first scene of a test, and its screen layer.
engine::Layer* openScreen(engine::Scene* (*createScene)()) {
    engine::Scene* scene = createScene();
    engine::Director::instance().runWithScene(scene);
    return scene->screenLayer();
}

template <class T, engine::Node* (*Pick)(T*)>
engine::Node* pick(engine::Layer* layer) {
    return Pick(static_cast<T*>(layer));
}
engine::Node* soapOf(BrushAndBath* b) { return b->soap; }
engine::Node* bathSoapOf(BathView2* b) { return b->soap; }
engine::Node* standingCharacterOf(BathView2* b) { return b->standingBody; }
engine::Node* firstBookOf(BagView* b) { return b->itemButtons[0]; }
engine::Node* spoonOf(BreakFast_View* b) { return b->spoon; }
engine::Node* cartonOf(BreakFast_View* b) { return b->milkCarton; }
engine::Node* characterOf(PlayGround* p) { return p->characterBody; }

// clang-format off
const CancelCase kCancelCases[] = {
    {"BrushingSoap",  &BrushAndBath::createScene,   1.5, {810, 98},  {520, 105}, &pick<BrushAndBath, soapOf>,
     true,  "soapState",         2, {850, 650}},
    {"BathCharacter", &BathView2::createScene,      1.7, {173, 363}, {250, 600}, &pick<BathView2, standingCharacterOf>,
     true,  "selectedItem",      0, {100, 650}},
    {"BagBook",       &BagView::createScene,        1.1, {824, 590}, {600, 400}, &pick<BagView, firstBookOf>,
     true,  "selectedItem",      0, {500, 700}},
    {"BreakfastSpoon", &BreakFast_View::createScene, 1.1, {661, 195}, {661, 300}, &pick<BreakFast_View, spoonOf>,
     true,  "spoonHeld",         0, {300, 650}},
    // Not put back by a lift; it stays where the drag left it.
    {"PlaygroundCharacter", &PlayGround::createScene, 1.1, {500, 318}, {540, 330}, &pick<PlayGround, characterOf>,
     false, "draggingCharacter", 0, {800, 600}},
};
// clang-format on

class CancelTest : public ScreenFixture, public ::testing::WithParamInterface<CancelCase> {
  protected:
    void at(TouchPhase phase, Vec2 p) { touch(phase, p.x, p.y); }
};

TEST_P(CancelTest, LetsGoOfWhatTheFingerHeld) {
    const CancelCase& c = GetParam();
    engine::Layer* layer = openScreen(c.createScene);
    ASSERT_NE(layer, nullptr);
    advance(c.settle);
    engine::Node* held = c.held(layer);
    const Vec2 rest = held->position();

    at(TouchPhase::Began, c.grab);
    frames(1);
    at(TouchPhase::Moved, c.carry);
    frames(1);
    ASSERT_NE(held->position(), rest) << "the finger carries the thing";
    ASSERT_NE(state(c.stateName), c.releasedValue);
    mark();
    at(TouchPhase::Cancelled, c.carry);
    frames(1);
    EXPECT_EQ(state(c.stateName), c.releasedValue);
    if (c.springsBack) {
        EXPECT_EQ(held->position(), rest);
    }
    const Vec2 letGo = held->position();

    // The next touch begins on nothing and moves: nothing follows it.
    at(TouchPhase::Began, c.nextTouch);
    frames(1);
    at(TouchPhase::Moved, c.nextTouch + Vec2{25, 15});
    frames(1);
    EXPECT_EQ(held->position(), letGo);
    at(TouchPhase::Ended, c.nextTouch + Vec2{25, 15});
    frames(1);
}

INSTANTIATE_TEST_SUITE_P(Screens, CancelTest, ::testing::ValuesIn(kCancelCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CancelOnScreenTest : public ScreenFixture {};

// The soap's loop sound stops with the cancel, as with a lift; a later move lathers nothing.
TEST_F(CancelOnScreenTest, SoapLoopStopsAndTheHandsStayAsTheyWere) {
    auto* b = show<BrushAndBath>();
    advance(1.5);
    down(810, 98);
    move(520, 105);
    ASSERT_TRUE(playedFile("Shop_Brusshing.mp3"));
    mark();
    touch(TouchPhase::Cancelled, 520, 105);
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
    EXPECT_EQ(state("loopSoundArmed"), 1);
    std::vector<int> foam;
    for (engine::Sprite* f : b->handFoam) foam.push_back(f->opacity());
    touch(TouchPhase::Began, 850, 650, 1);
    touch(TouchPhase::Moved, 520, 105, 1);
    touch(TouchPhase::Moved, 520, 105, 1);
    for (size_t i = 0; i < foam.size(); ++i) EXPECT_EQ(b->handFoam[i]->opacity(), foam[i]);
    EXPECT_FALSE(playedFile("Shop_Brusshing.mp3"));
}

// The dimmed arrow of the carousel comes back to full; the cancel counts as the lift there.
TEST_F(CancelOnScreenTest, CarouselArrowIsNotLeftDimmed) {
    auto* c = show<Level_Selection>();
    advance(1.7);
    const Vec2 arrow = centreOf(c->nextArrow);
    down(arrow.x, arrow.y);
    ASSERT_LT(c->nextArrow->opacity(), 255);
    touch(TouchPhase::Cancelled, arrow.x, arrow.y);
    EXPECT_EQ(c->nextArrow->opacity(), 255);
    advance(0.25);
    EXPECT_EQ(state("currentLevel"), 2);
}

// --- a second finger ---------------------------------------------------------------------------

struct HoldCase {
    const char* name;
    engine::Scene* (*createScene)();
    double settle;   // seconds before the first finger goes down: slide-ins over
    Vec2 grab;       // finger 0 goes down here
    Vec2 carry;      // and carries the thing here
    Vec2 otherDown;  // finger 1 goes down here (on another thing where the screen has one)
    Vec2 otherMove;  // moves here and lifts
    Vec2 carryOn;    // finger 0 moves on to here
    engine::Node* (*held)(engine::Layer*);
    const char* stateName;
    int heldValue;  // that state number while finger 0 holds the thing
};

void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

// clang-format off
const HoldCase kHoldCases[] = {
    // finger 1 on the toy on the shelf
    {"BathSoap",       &BathView2::createScene,      1.7, {133, 170}, {300, 500}, {402, 159}, {450, 420}, {320, 520},
     &pick<BathView2, bathSoapOf>,          "selectedItem", BathView2::kSoap},
    {"BathCharacter",  &BathView2::createScene,      1.7, {173, 363}, {250, 600}, {100, 650}, {130, 660}, {260, 610},
     &pick<BathView2, standingCharacterOf>, "selectedItem", BathView2::kCharacter},
    // finger 1 on the other book
    {"BagBook",        &BagView::createScene,        1.1, {824, 590}, {600, 400}, {742, 598}, {650, 650}, {610, 410},
     &pick<BagView, firstBookOf>,           "selectedItem", 1},
    {"BreakfastSpoon", &BreakFast_View::createScene, 1.1, {661, 195}, {661, 300}, {300, 650}, {320, 660}, {650, 320},
     &pick<BreakFast_View, spoonOf>,        "spoonHeld",    1},
    // finger 1 on the carton itself, which finger 0 holds
    {"BreakfastCarton", &BreakFast_View::createScene, 1.1, {95, 339}, {110, 360}, {120, 370}, {160, 420}, {115, 365},
     &pick<BreakFast_View, cartonOf>,       "cartonState",  BreakFast_View::kCartonReady},
};
// clang-format on

class HeldByFingerTest : public ScreenFixture, public ::testing::WithParamInterface<HoldCase> {
  protected:
    void at(TouchPhase phase, Vec2 p, int finger) {
        touch(phase, p.x, p.y, finger);
        frames(1);
    }
};

TEST_P(HeldByFingerTest, OnlyTheHoldingFingerMovesAndLetsGo) {
    const HoldCase& c = GetParam();
    engine::Layer* layer = openScreen(c.createScene);
    ASSERT_NE(layer, nullptr);
    advance(c.settle);
    engine::Node* held = c.held(layer);

    at(TouchPhase::Began, c.grab, 0);
    at(TouchPhase::Moved, c.carry, 0);
    ASSERT_EQ(held->position(), c.carry) << "finger 0 carries the thing";

    at(TouchPhase::Began, c.otherDown, 1);
    at(TouchPhase::Moved, c.otherMove, 1);
    EXPECT_EQ(held->position(), c.carry) << "another finger does not take it over";
    EXPECT_EQ(state(c.stateName), c.heldValue);
    at(TouchPhase::Ended, c.otherMove, 1);
    EXPECT_EQ(held->position(), c.carry) << "another finger lifting does not drop it";
    EXPECT_EQ(state(c.stateName), c.heldValue);

    at(TouchPhase::Moved, c.carryOn, 0);
    EXPECT_EQ(held->position(), c.carryOn) << "finger 0 still carries it";
    at(TouchPhase::Ended, c.carryOn, 0);
    // Back in its place, or parked for the shelf's things.
    EXPECT_NE(held->position(), c.carryOn) << "finger 0 lets it go";
}

INSTANTIATE_TEST_SUITE_P(Screens, HeldByFingerTest, ::testing::ValuesIn(kHoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FreeFingerTest : public ScreenFixture {
  protected:
    void at(TouchPhase phase, float x, float y, int finger) {
        touch(phase, x, y, finger);
        frames(1);
    }
};

// A free finger still does what a free finger does: the tap opens while the soap is held.
TEST_F(FreeFingerTest, BathTapOpensWhileAnotherFingerHoldsTheSoap) {
    auto* b = show<BathView2>();
    advance(1.7);
    at(TouchPhase::Began, 133, 170, 0);
    at(TouchPhase::Moved, 300, 500, 0);
    at(TouchPhase::Began, 948, 353, 1);
    at(TouchPhase::Ended, 948, 353, 1);
    EXPECT_EQ(b->tapState, BathView2::kOn);
    EXPECT_EQ(b->selectedItem, BathView2::kSoap);
    EXPECT_EQ(b->soap->position(), Vec2(300, 500));
}

// A toy in the water belongs to its finger too: a second finger moving drags nothing.
TEST_F(FreeFingerTest, BathToyInTheWaterStaysWithItsFinger) {
    auto* b = show<BathView2>();
    advance(1.7);
    at(TouchPhase::Began, 173, 363, 0);
    at(TouchPhase::Moved, 500, 330, 0);
    at(TouchPhase::Ended, 500, 330, 0);
    ASSERT_EQ(b->inTub, 2);
    tap(948, 353);
    advance(2.2);
    at(TouchPhase::Began, 402, 159, 0);
    at(TouchPhase::Moved, 700, 290, 0);
    at(TouchPhase::Ended, 700, 290, 0);
    engine::Sprite* toy = b->toyInTub(BathView2::kFirstToyTag);
    ASSERT_NE(toy, nullptr);

    at(TouchPhase::Began, 700, 290, 0);
    at(TouchPhase::Moved, 690, 285, 0);
    at(TouchPhase::Began, 100, 650, 1);
    at(TouchPhase::Moved, 120, 640, 1);
    EXPECT_EQ(toy->position(), Vec2(690, 285));
    at(TouchPhase::Ended, 120, 640, 1);
    EXPECT_EQ(b->selectedToyTag, BathView2::kFirstToyTag);
    at(TouchPhase::Moved, 680, 280, 0);
    EXPECT_EQ(toy->position(), Vec2(680, 280));
    at(TouchPhase::Ended, 680, 280, 0);
    EXPECT_EQ(b->selectedToyTag, 0);
}

// A finger that holds nothing does not keep the others from picking up; once one has, the
// empty finger neither moves the thing nor drops it.
TEST_F(FreeFingerTest, BagSecondFingerPicksUpWhenTheFirstHoldsNothing) {
    auto* b = show<BagView>();
    advance(1.1);
    at(TouchPhase::Began, 500, 700, 0);
    at(TouchPhase::Began, 742, 598, 1);
    at(TouchPhase::Moved, 650, 500, 1);
    engine::Sprite* book = b->itemButtons[1];
    ASSERT_EQ(book->position(), Vec2(650, 500));
    at(TouchPhase::Moved, 520, 690, 0);
    EXPECT_EQ(book->position(), Vec2(650, 500));
    at(TouchPhase::Ended, 520, 690, 0);
    EXPECT_EQ(book->position(), Vec2(650, 500));
    EXPECT_EQ(b->selectedItem, 2);
    at(TouchPhase::Ended, 650, 500, 1);
    EXPECT_EQ(book->position(), Vec2(742, 598));
}

}  // namespace
