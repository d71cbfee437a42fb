// Two presses that ask for a change of screen in the same frame: the first is made; the one
// refused has no effect at all (no click, no host call, no advertisement, no pulse).
#include "engine/core/Director.h"
#include "game/ScreenFixture.h"
#include "levels/library/LibraryView.h"
#include "levels/school/ClassRoomEntrance.h"
#include "levels/school/GoToSchool.h"
#include "menus/Level_Selection.h"

namespace {

using engine::TouchPhase;

constexpr const char* kClick = "button_click_sound_2.mp3";
constexpr engine::Vec2 kHomeButton{87, 604};

class ScreenChangeRaceTest : public ScreenFixture {
  protected:
    void expectNothingFromTheLoser() {
        EXPECT_EQ(playCount(kClick), 0);
        EXPECT_EQ(hostCount("showInterstitialAd"), 0);
    }
};

// The ride leaves by itself at 11 s; the home button let go in that frame loses.
TEST_F(ScreenChangeRaceTest, BusRideLeavingBeatsTheHomeButton) {
    show<GoToSchool>();
    advance(10.5);
    touch(TouchPhase::Began, kHomeButton.x, kHomeButton.y, 1);
    auto& director = engine::Director::instance();
    for (int frame = 0; frame < 60 && !director.hasPendingScene(); ++frame) frames(1);
    ASSERT_TRUE(director.hasPendingScene()) << "the ride asks for the entrance";
    mark();
    touch(TouchPhase::Ended, kHomeButton.x, kHomeButton.y, 1);
    expectNothingFromTheLoser();
    EXPECT_TRUE(events("replace").empty());
    frames(2);
    EXPECT_EQ(sceneName(), "ClassRoomEntrance");
}

// The door and the home button in one frame: the door came first.
TEST_F(ScreenChangeRaceTest, EntranceDoorBeatsTheHomeButton) {
    show<ClassRoomEntrance>();
    advance(1.1);
    touch(TouchPhase::Began, kHomeButton.x, kHomeButton.y, 1);
    frames(1);
    mark();
    touch(TouchPhase::Began, 500, 450, 0);
    touch(TouchPhase::Ended, kHomeButton.x, kHomeButton.y, 1);
    expectNothingFromTheLoser();
    expectOneReplacement("ClassView");
    frames(2);
    EXPECT_EQ(sceneName(), "ClassView");
}

// The carousel's home sprite and the shown card lifted in one frame: the card stays silent.
TEST_F(ScreenChangeRaceTest, CarouselHomeBeatsTheCard) {
    auto* c = show<Level_Selection>();
    advance(1.7);
    const engine::Vec2 home = centreOf(c->homeSprite);
    const engine::Vec2 card = centreOf(c->levelCards[0]);
    touch(TouchPhase::Began, home.x, home.y, 0);
    touch(TouchPhase::Began, card.x, card.y, 1);
    mark();
    touch(TouchPhase::Ended, home.x, home.y, 0);
    touch(TouchPhase::Ended, card.x, card.y, 1);
    expectNothingFromTheLoser();
    // The main screen's own, as it is made; none from the card.
    EXPECT_EQ(hostCount("hideMore"), 1);
    expectOneReplacement("Main_Screen");
}

// A finger still down when the change takes effect is cancelled there; ending as a lift on the
// carousel's home sprite, it asks for no second change.
TEST_F(ScreenChangeRaceTest, FingerStillDownWhenTheScreenChangesAsksForNothing) {
    auto* c = show<Level_Selection>();
    advance(1.7);
    const engine::Vec2 home = centreOf(c->homeSprite);
    const engine::Vec2 card = centreOf(c->levelCards[0]);
    touch(TouchPhase::Began, home.x, home.y, 1);
    mark();
    tap(card);
    frames(3);
    expectOneReplacement("WakeupRoom");
    EXPECT_EQ(sceneName(), "WakeupRoom");
}

// Two shelf buttons of the open cupboard pressed in one frame: only the first pulses.
TEST_F(ScreenChangeRaceTest, LibraryShelfSecondButtonDoesNotPulse) {
    auto* l = show<LibraryView>();
    advance(1.1);
    tap(centreOf(l->cupboard));
    frames(1);
    ASSERT_EQ(l->libraryStage, LibraryView::kOpen);
    const engine::Vec2 first = centreOf(l->animalBookButton);
    const engine::Vec2 second = centreOf(l->spellingBookButton);
    mark();
    touch(TouchPhase::Began, first.x, first.y, 0);
    touch(TouchPhase::Began, second.x, second.y, 1);
    EXPECT_GT(l->animalBookButton->runningActionCount(), 0u);
    EXPECT_EQ(l->spellingBookButton->runningActionCount(), 0u);
    expectOneReplacement("Animal_Name_Book");
}

}  // namespace
