// A touch the system takes away (cancelled) ends as a lift at its last point would: whatever
// the finger held is let go, and the next touch, wherever it begins, drags nothing.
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

template <class T, engine::Node* (*Pick)(T*)>
engine::Node* pick(engine::Layer* layer) {
    return Pick(static_cast<T*>(layer));
}
engine::Node* soapOf(BrushAndBath* b) { return b->soap; }
engine::Node* standingCharacterOf(BathView2* b) { return b->standingBody; }
engine::Node* firstBookOf(BagView* b) { return b->itemButtons[0]; }
engine::Node* spoonOf(BreakFast_View* b) { return b->spoon; }
engine::Node* characterOf(PlayGround* p) { return p->characterBody; }

// clang-format off
const CancelCase kCases[] = {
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
    engine::Scene* scene = c.createScene();
    engine::Director::instance().runWithScene(scene);
    engine::Layer* layer = scene->screenLayer();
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

INSTANTIATE_TEST_SUITE_P(Screens, CancelTest, ::testing::ValuesIn(kCases),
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

}  // namespace
