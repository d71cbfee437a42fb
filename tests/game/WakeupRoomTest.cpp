// The wake-up room: layout, night and day, the 4 s alarm, getting up in the bed area, the
// celebration, the night button, the two blinks, leaving, the back key.
#include <cmath>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/scene/ParticleSystem.h"
#include "game/ScreenFixture.h"
#include "levels/home/WakeupRoom.h"

namespace {

using engine::Vec2;

// Plays through the wake-up room with taps and simulated time, checking sprites, sounds, scheduled
// blinks and host calls. The room moves from night to day by the day button or the table alarm; a
// bed tap counts once the big alarm has rung for 4 s, and a celebration follows 1 s later. The
// night button brings the room back to its start, apart from a pending celebration and the
// standing blink. Waits are chosen just before and just after each deadline, and mark() separates
// the events of a step from those before it.
constexpr const char* kClick = "button_click_sound_2.mp3";
constexpr const char* kGoodMorning = "Good_Morning.mp3";
constexpr const char* kAlarm = "Alarm_Clock.m4a";
constexpr const char* kGoodJob = "Good_Job.mp3";
// The middle of the bed area, which spans x from 300 to 780 and y from 1 to 280.
const Vec2 kBedTap{540, 140};
// The big alarm is moved here when its 4 s run out and to kAwayAtNight by the night button. Both
// are far outside the window, but the different values let a test tell which of the two happened.
const Vec2 kAfterAlarm{4564654, 64646};
const Vec2 kAwayAtNight{548787, 575727};
const Vec2 kInBed{462, 237};
const Vec2 kStanding{761, 268};

// Tests the bounding box rather than a position, since sprites are put off the window at several
// places, such as app::kParked and kAfterAlarm.
bool parked(const engine::Node* node) {
    return !node->boundingBox().intersectsRect({0, 0, 1024, 768});
}

double turned(const engine::Node* node) {
    // fmod keeps the sign of the rotation, so -120 stays -120 and the next line makes it 240.
    // Angles then compare the same whichever way and however many times a sprite has turned.
    double r = std::fmod(node->rotation(), 360.0);
    return r < 0 ? r + 360 : r;
}

class WakeupRoomTest : public ScreenFixture {
  protected:
    WakeupRoom* room() { return dynamic_cast<WakeupRoom*>(screen()); }
    // A room past its first second, with the buttons slid out.
    WakeupRoom* settled() {
        auto* r = show<WakeupRoom>();
        // The slide takes about a second, and before it ends the day and night buttons lie over or
        // near the home button, where a tap could reach the wrong one.
        advance(1.1);
        return r;
    }
    void pressDay(WakeupRoom* r) { tapNode(r->dayButton); }
    void pressNight(WakeupRoom* r) { tapNode(r->nightButton); }
    // The day started by the day button and its 4 s alarm over.
    WakeupRoom* dayAfterAlarm() {
        auto* r = settled();
        pressDay(r);
        // Just past the 4 s of ringing, so bed taps are accepted from here on.
        advance(4.1);
        return r;
    }
    int celebrations(WakeupRoom* r) {
        // Celebration stars are told from the room's other children by their particle file, so
        // each celebration still among the children adds one.
        int n = 0;
        for (engine::Node* child : r->children())
            n += child->imageName() == "Falling_MultiColor_Star.plist";
        return n;
    }
    bool standing(WakeupRoom* r) {
        // Both halves of the swap must have happened: the standing body in place and the body in
        // bed off the window.
        return r->standBody->position() == kStanding && parked(r->bedBody);
    }
};

struct LayoutRow {
    // A pointer to member lets the table name a sprite before choosing a room; r->*row.member then
    // reads it from the room under test.
    engine::Sprite* WakeupRoom::*member;
    const char* image;
    Vec2 position;  // kParked: off the window
    float scale;    // 1 under the 1024 x 768 window for both kinds
    Vec2 anchor;
};

TEST_F(WakeupRoomTest, LayoutInCreationOrder) {
    auto* r = show<WakeupRoom>();
    const Vec2 mid{0.5f, 0.5f};
    const LayoutRow rows[] = {
        {&WakeupRoom::roomBackground1, "WV_Background1.png", {512, 384}, 1, mid},
        {&WakeupRoom::roomBackground2, "WV_Background2.png", {512, 384}, 1, mid},
        {&WakeupRoom::bedPart1, "WV_BedPart1.png", {623.87f, 168.29f}, 1, mid},
        {&WakeupRoom::bedPart2, "WV_BedPart2.png", {623.87f, 168.29f}, 1, mid},
        {&WakeupRoom::roomDoor, "WV_close-door.png", {896, 293}, 1, mid},
        {&WakeupRoom::bedBody, "WV_OnBad_Body.png", kInBed, 1, mid},
        {&WakeupRoom::bedFace, "WV_OnBad_Boy1_normal.png", kInBed, 1, mid},
        {&WakeupRoom::bedEyes, "wakeup_boy_eye_3.png", kInBed, 1, mid},
        {&WakeupRoom::standBody, "WV_Standup_body.png", app::kParked, 1, mid},
        {&WakeupRoom::standFace, "WV_Standup_Boy1_normal.png", app::kParked, 1, mid},
        {&WakeupRoom::standEyes, "wakeup_Stan_view_boy_eye_1.png", app::kParked, 1, mid},
        {&WakeupRoom::roomBackground3, "WV_Background3.png", {512, 384}, 1, mid},
        {&WakeupRoom::bedPart3, "WV_BedPart3.png", {623.87f, 168.29f}, 1, mid},
        {&WakeupRoom::bedPart4, "WV_BedPart4.png", {623.87f, 168.29f}, 1, mid},
        {&WakeupRoom::roomWindow, "WV_night-window.png", {626, 547}, 1, mid},
        {&WakeupRoom::tableAlarm, "WV_Alarm_On_Table.png", {125, 113}, 1, mid},
        {&WakeupRoom::alarmHand1, "WV_SmallAlarm_Pin1.png", {120, 105}, 1, {0, 0.5f}},
        {&WakeupRoom::alarmHand2, "WV_SmallAlarm_Pin2.png", {120, 105}, 1, {1, 0.5f}},
        {&WakeupRoom::nightOverlay, "WV_dark-bg.png", {512, 384}, 1, mid},
        {&WakeupRoom::alarmShade, "WV_Darck-shade.png", app::kParked, 1, mid},
        {&WakeupRoom::bigAlarm, "WV_BigAlarm.png", app::kParked, 1, mid},
    };
    // The sprites in the table share z-order 0, so their arrival order decides which covers which.
    // Each row must therefore have arrived later than the one before it.
    uint64_t before = 0;
    for (const auto& row : rows) {
        const engine::Sprite* s = r->*row.member;
        ASSERT_NE(s, nullptr) << row.image;
        EXPECT_EQ(s->parent(), r) << row.image;
        EXPECT_EQ(s->imageName(), row.image);
        EXPECT_EQ(s->position(), row.position) << row.image;
        EXPECT_FLOAT_EQ(s->scaleX(), row.scale) << row.image;
        EXPECT_FLOAT_EQ(s->scaleY(), row.scale) << row.image;
        EXPECT_EQ(s->anchorPoint(), row.anchor) << row.image;
        EXPECT_EQ(s->localZOrder(), 0) << row.image;
        EXPECT_TRUE(s->isVisible()) << row.image;
        EXPECT_GT(s->contentSize().width, 0) << row.image << " is in the asset pack";
        EXPECT_EQ(parked(s), row.position == app::kParked) << row.image;
        // The stars come between the wall over the characters and the front of the bed.
        if (row.member == &WakeupRoom::bedPart3) {
            ASSERT_NE(Falling_Star, nullptr);
            // The stars must have arrived after roomBackground3, the row above. Taking over their
            // number as the new lower bound then forces bedPart3 to come after them.
            EXPECT_GT(Falling_Star->arrivalOrder(), before);
            before = Falling_Star->arrivalOrder();
        }
        EXPECT_GT(s->arrivalOrder(), before) << row.image << " comes after the row above";
        before = s->arrivalOrder();
    }
    EXPECT_EQ(state("dayState"), WakeupRoom::kNight);
    // Neither blink is scheduled at the start: the one in bed waits for the day, the standing one
    // for the first get-up.
    EXPECT_FALSE(r->isScheduled("On_Bed_EyeAnimation"));
    EXPECT_FALSE(r->isScheduled("On_Standup_EyeAnimation"));
}

TEST_F(WakeupRoomTest, FallingStarsAboveTheWindowAtNight) {
    auto* r = show<WakeupRoom>();
    ASSERT_NE(Falling_Star, nullptr);
    EXPECT_EQ(Falling_Star->parent(), r);
    EXPECT_EQ(Falling_Star->imageName(), "Falling_Star.plist");
    EXPECT_NEAR(Falling_Star->position().x, 51.2, 1e-4);
    // 25 units above the top edge of the 768-high window.
    EXPECT_NEAR(Falling_Star->position().y, 793, 1e-4);
    EXPECT_FLOAT_EQ(Falling_Star->scaleX(), 1);
    EXPECT_EQ(Falling_Star->localZOrder(), 2);
    EXPECT_TRUE(Falling_Star->isVisible());
}

TEST_F(WakeupRoomTest, ThreeButtonsInOneMenuTheDayAndNightButtonsSlideOut) {
    auto* r = show<WakeupRoom>();
    ASSERT_NE(r->homeMenu, nullptr);
    EXPECT_EQ(r->homeMenu->localZOrder(), 15);
    const struct {
        engine::ImageButton* button;
        const char* image;
        int tag;
        // Measured from the window's centre, where the buttons end up after the slide. They stand
        // 110 apart, so the day button travels 110 and the night button 220 in the same time.
        Vec2 place;
    } buttons[] = {
        {r->homeButton, "WV_Button_level_screen.png", 5000, {-425, 200}},
        {r->dayButton, "WV_Button_DayMode.png", 5002, {-315, 200}},
        {r->nightButton, "WV_Button_NightMode.png", 5003, {-205, 200}},
    };
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr) << b.image;
        EXPECT_EQ(b.button->parent(), r->homeMenu) << b.image;
        EXPECT_EQ(b.button->imageName(), b.image);
        EXPECT_EQ(b.button->pressedSprite()->imageName(), b.image);
        EXPECT_EQ(b.button->tag(), b.tag);
        EXPECT_TRUE(b.button->isEnabled());
        EXPECT_FLOAT_EQ(b.button->scale(), 1);
        EXPECT_EQ(b.button->position(), Vec2(-425, 200)) << b.image << " starts under home";
    }
    // Halfway through the slide both buttons must be strictly between start and end, which a jump
    // at either moment would fail.
    advance(0.5);
    EXPECT_GT(r->dayButton->position().x, -425);
    EXPECT_LT(r->dayButton->position().x, -315);
    EXPECT_GT(r->nightButton->position().x, -425);
    EXPECT_LT(r->nightButton->position().x, -205);
    advance(0.55);
    for (const auto& b : buttons) EXPECT_EQ(b.button->position(), b.place) << b.image;
    // (-425, 200) from the centre is (87, 584) on the canvas.
    EXPECT_EQ(centreOf(r->homeButton), Vec2(87, 584));
}

TEST_F(WakeupRoomTest, TableAlarmHandsTurnForever) {
    auto* r = show<WakeupRoom>();
    advance(2);
    EXPECT_NEAR(turned(r->alarmHand1), 90, 0.5);   // 360 degrees every 8 s
    EXPECT_NEAR(turned(r->alarmHand2), 240, 0.5);  // every 3 s
    // Ten seconds in all: the first hand has turned 450 degrees, which reads as 90, and the second
    // 1200, which reads as 120.
    advance(8);
    EXPECT_NEAR(turned(r->alarmHand1), 90, 0.5);
    EXPECT_NEAR(turned(r->alarmHand2), 120, 0.5);
    EXPECT_EQ(r->alarmHand1->runningActionCount(), 1u);
}

TEST_F(WakeupRoomTest, CreationReportsTheScreenAndTellsTheHost) {
    show<WakeupRoom>();
    // Nothing calls mark() here, because the events wanted are those made while the room is
    // created.
    const auto analytics = events("analytics");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].fields.value("screen", ""), "mapleday : WakeupRoom");
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
}

// The day button and the table alarm start the same day; only their sounds differ.
TEST_F(WakeupRoomTest, DayButtonAndTableAlarmStartTheDay) {
    const struct {
        bool byButton;
        std::vector<std::string> sounds;
    } cases[] = {
        {true, {kClick, kGoodMorning, kAlarm}},
        {false, {kAlarm}},
    };
    for (const auto& c : cases) {
        // Each way of starting needs its own room, since the first one has already turned to day.
        auto* r = settled();
        mark();
        if (c.byButton)
            pressDay(r);
        else
            tapNode(r->tableAlarm);
        // The lists are compared in order: click, greeting, alarm for the button, and the alarm
        // alone for the clock on the table.
        EXPECT_EQ(played(), c.sounds) << c.byButton;
        EXPECT_EQ(state("dayState"), WakeupRoom::kDay);
        EXPECT_FALSE(Falling_Star->isVisible());
        EXPECT_EQ(r->roomWindow->imageName(), "WV_day-window.png");
        EXPECT_TRUE(parked(r->nightOverlay));
        EXPECT_EQ(r->bigAlarm->position(), Vec2(512, 384));
        EXPECT_EQ(r->alarmShade->position(), Vec2(512, 384));
        // The table alarm's hands stop while it is day; the night button sets them turning again.
        EXPECT_EQ(r->alarmHand1->runningActionCount(), 0u);
        EXPECT_EQ(r->alarmHand2->runningActionCount(), 0u);
        EXPECT_TRUE(r->isScheduled("On_Bed_EyeAnimation"));
        // Still asleep: the first blink comes 3 s later.
        EXPECT_EQ(r->bedEyes->imageName(), "wakeup_boy_eye_3.png");
        EXPECT_FALSE(r->alarmOver());
    }
}

TEST_F(WakeupRoomTest, BigAlarmRingsFourSecondsThenLeaves) {
    auto* r = settled();
    pressDay(r);
    // Taken right after the press, when the hands have stopped, for the exact comparison after the
    // alarm.
    const float hand1 = r->alarmHand1->rotation();
    // At 1.1 s the shade has turned 60 x 1.1 = 66 degrees. The alarm's third 0.4 s swing began at
    // 0.8 s and is three quarters done: 20 - 0.75 x 40 = -10.
    advance(1.1);
    EXPECT_NEAR(turned(r->alarmShade), 66, 0.5);  // 360 degrees every 6 s
    // Rocking between -20 and +20 degrees, 0.4 s each way: on its way back to -20 now.
    EXPECT_NEAR(r->bigAlarm->rotation(), -10, 0.5);
    // 3.8 s after the press, still ringing; the 0.3 s below take it to 4.1 s.
    advance(2.7);
    EXPECT_EQ(r->bigAlarm->position(), Vec2(512, 384));
    EXPECT_FALSE(r->alarmOver());
    advance(0.3);
    EXPECT_EQ(r->bigAlarm->position(), kAfterAlarm);
    EXPECT_EQ(r->alarmShade->position(), kAfterAlarm);
    EXPECT_TRUE(r->alarmOver());
    EXPECT_TRUE(parked(r->bigAlarm));
    EXPECT_FLOAT_EQ(r->alarmHand1->rotation(), hand1) << "the table alarm's hands stay still";
}

TEST_F(WakeupRoomTest, BedTapsAtNightAndDuringTheAlarmDoNothing) {
    auto* r = settled();
    mark();
    tap(kBedTap);
    // Longer than the 1 s before a celebration, so a delayed effect of the tap would show up as
    // well.
    advance(1.5);
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(standing(r));

    pressDay(r);
    advance(3.8);
    mark();
    tap(kBedTap);
    // The wait runs past the end of the alarm at 4 s, which shows that the early tap is dropped
    // and not kept for later.
    advance(1.5);
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(standing(r));
    EXPECT_EQ(celebrations(r), 0);

    // The alarm is over now: the same tap gets the character up.
    tap(kBedTap);
    EXPECT_EQ(played(), std::vector<std::string>{kClick});
    EXPECT_TRUE(standing(r));
}

// The bed area is open: its borders do not count, points just inside do.
TEST_F(WakeupRoomTest, BedAreaBorders) {
    // Points on x = 300, x = 780, y = 1 and y = 280 fail, while points half a unit inside pass.
    // The last row lies just outside, so each comparison has to be strict.
    const struct {
        Vec2 point;
        bool getsUp;
    } cases[] = {
        {{300, 140}, false},   {{780, 140}, false},   {{540, 1}, false},    {{540, 280}, false},
        {{300.5f, 140}, true}, {{779.5f, 140}, true}, {{540, 1.5f}, true},  {{540, 279.5f}, true},
        {{299, 279}, false},   {{781, 2}, false},     {{540, 0.5f}, false}, {{540, 281}, false},
    };
    for (const auto& c : cases) {
        // A fresh room for each point, because one that got the character up would leave it
        // standing for the next.
        auto* r = dayAfterAlarm();
        mark();
        tap(c.point);
        EXPECT_EQ(standing(r), c.getsUp) << c.point.x << ", " << c.point.y;
        // The click goes with an accepted tap, so a refused one must be silent too.
        EXPECT_EQ(playedFile(kClick), c.getsUp) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(WakeupRoomTest, GettingUpStandsTheCharacterAndCelebratesOneSecondLater) {
    auto* r = dayAfterAlarm();
    mark();
    tap(kBedTap);
    EXPECT_EQ(played(), std::vector<std::string>{kClick});
    for (engine::Sprite* part : {r->bedBody, r->bedFace, r->bedEyes}) EXPECT_TRUE(parked(part));
    for (engine::Sprite* part : {r->standBody, r->standFace, r->standEyes})
        EXPECT_EQ(part->position(), kStanding);
    EXPECT_TRUE(r->isScheduled("On_Standup_EyeAnimation"));
    // 0.9 s and then 1.1 s after the tap, on either side of the 1 s delay.
    advance(0.9);
    EXPECT_FALSE(playedFile(kGoodJob));
    EXPECT_EQ(celebrations(r), 0);
    advance(0.2);
    EXPECT_EQ(playCount(kGoodJob), 1);
    ASSERT_EQ(celebrations(r), 1);
    for (engine::Node* child : r->children())
        if (child->imageName() == "Falling_MultiColor_Star.plist") {
            EXPECT_EQ(child->localZOrder(), 50);
            EXPECT_EQ(child->position(), Vec2(512, 768));
        }
    // Counted at 1.1 s, after the celebration. The 4 s below reach 5.1 s, by when exactly one more
    // stop must have come.
    const size_t stops = audioCalls("stopAllEffects").size();
    advance(4);
    EXPECT_EQ(audioCalls("stopAllEffects").size(), stops + 1) << "Level_Completed 4 s later";
    EXPECT_EQ(sceneName(), "WakeupRoom") << "the level stays until the home button";
}

TEST_F(WakeupRoomTest, StandingEyesBlinkEveryThreeSeconds) {
    auto* r = dayAfterAlarm();
    tap(kBedTap);
    advance(2.9);
    EXPECT_EQ(r->standEyes->runningActionCount(), 0u);
    // 3.05 s after getting up, shortly into the first blink, so an action is running and the eyes
    // show another picture than the open one.
    advance(0.15);
    EXPECT_EQ(r->standEyes->runningActionCount(), 1u);
    EXPECT_NE(r->standEyes->imageName(), "wakeup_Stan_view_boy_eye_1.png");
    advance(0.3);
    EXPECT_EQ(r->standEyes->imageName(), "wakeup_Stan_view_boy_eye_1.png");
}

TEST_F(WakeupRoomTest, EachFurtherGetUpTapCelebratesAgain) {
    auto* r = dayAfterAlarm();
    mark();
    tap(kBedTap);
    advance(0.5);
    tap(kBedTap);
    advance(1.5);
    tap(kBedTap);
    // 3.05 s after the first tap. The taps at 0, 0.5 and 2 s celebrate at 1, 1.5 and 3 s, so
    // repeated taps neither cancel nor merge. A blink timed from the last tap would not come
    // before 5 s.
    advance(1.05);
    EXPECT_EQ(playCount(kClick), 3);
    EXPECT_EQ(playCount(kGoodJob), 3);
    EXPECT_EQ(celebrations(r), 3);
    EXPECT_TRUE(standing(r));
    // The standing blink keeps the pace of the first get-up: 3 s after it, not after the last.
    EXPECT_EQ(r->standEyes->runningActionCount(), 1u);
}

TEST_F(WakeupRoomTest, BedEyesBlinkOnlyByDay) {
    auto* r = settled();
    // Longer than the 3 s blink interval, so a blink wrongly scheduled at night would have run by
    // now.
    advance(5);
    EXPECT_EQ(r->bedEyes->runningActionCount(), 0u);
    pressDay(r);
    advance(2.9);
    EXPECT_EQ(r->bedEyes->runningActionCount(), 0u);
    EXPECT_EQ(r->bedEyes->imageName(), "wakeup_boy_eye_3.png");
    advance(0.15);
    EXPECT_EQ(r->bedEyes->runningActionCount(), 1u);
    advance(0.3);
    EXPECT_EQ(r->bedEyes->imageName(), "wakeup_boy_eye_1.png") << "a blink ends open";
    EXPECT_EQ(r->bedEyes->runningActionCount(), 0u);
    // 6.15 s after the press: the second blink began at 6 s and is still running. The interval is
    // thus counted from the start of the previous blink, not from its end.
    advance(2.8);
    EXPECT_EQ(r->bedEyes->runningActionCount(), 1u) << "the next one 3 s later";
}

TEST_F(WakeupRoomTest, NightAfterGettingUpResetsTheRoom) {
    auto* r = dayAfterAlarm();
    tap(kBedTap);
    // Lets the celebration at 1 s pass first, so that the sound list after the night button holds
    // the click alone.
    advance(1.5);
    mark();
    pressNight(r);
    EXPECT_EQ(played(), std::vector<std::string>{kClick});
    // Counted since mark(), so this one stop belongs to the night button.
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
    EXPECT_TRUE(Falling_Star->isVisible());
    for (engine::Sprite* part : {r->bedBody, r->bedFace, r->bedEyes})
        EXPECT_EQ(part->position(), kInBed);
    for (engine::Sprite* part : {r->standBody, r->standFace, r->standEyes})
        EXPECT_TRUE(parked(part));
    EXPECT_EQ(state("dayState"), WakeupRoom::kNight);
    for (engine::Sprite* alarm : {r->bigAlarm, r->alarmShade}) {
        EXPECT_EQ(alarm->position(), kAwayAtNight);
        EXPECT_EQ(alarm->runningActionCount(), 0u);
    }
    // The flag has to fall back with the night; if it stayed set, a bed tap during the next alarm
    // would be accepted.
    EXPECT_FALSE(r->alarmOver());
    EXPECT_FALSE(r->isScheduled("On_Bed_EyeAnimation"));
    EXPECT_EQ(r->bedEyes->imageName(), "wakeup_boy_eye_3.png");
    // One action on each hand: the turning starts again without a second one piled on top.
    EXPECT_EQ(r->alarmHand1->runningActionCount(), 1u);
    EXPECT_EQ(r->alarmHand2->runningActionCount(), 1u);
    EXPECT_EQ(r->nightOverlay->position(), Vec2(512, 384));
    EXPECT_EQ(r->roomWindow->imageName(), "WV_night-window.png");
    EXPECT_TRUE(r->isScheduled("On_Standup_EyeAnimation")) << "the standing blink goes on";

    // At night the bed does nothing; the next day blinks again from its start and waits 4 s.
    tap(kBedTap);
    EXPECT_EQ(r->bedBody->position(), kInBed);
    // Longer than the 3 s interval, so the blink of the previous day is shown to be gone.
    advance(4);
    EXPECT_EQ(r->bedEyes->runningActionCount(), 0u);
    pressDay(r);
    // The new day counts from its own press: no blink and no getting up at 2.9 s, a blink at 3.05
    // s, and a bed tap accepted at 4.25 s.
    advance(2.9);
    EXPECT_EQ(r->bedEyes->runningActionCount(), 0u);
    tap(kBedTap);
    EXPECT_EQ(r->bedBody->position(), kInBed) << "the new alarm is still ringing";
    advance(0.15);
    EXPECT_EQ(r->bedEyes->runningActionCount(), 1u);
    advance(1.2);
    tap(kBedTap);
    EXPECT_TRUE(standing(r));
}

TEST_F(WakeupRoomTest, NightButtonDuringABlinkLeavesTheEyesClosed) {
    auto* r = settled();
    pressDay(r);
    advance(3.05);
    // Makes sure a blink really is under way, as the test would otherwise prove nothing about
    // interrupting one.
    ASSERT_EQ(r->bedEyes->runningActionCount(), 1u);
    pressNight(r);
    // Enough for the interrupted blink to have finished. Had its action survived the night button,
    // the eyes would have ended on the open picture, wakeup_boy_eye_1.png.
    advance(0.5);
    EXPECT_EQ(r->bedEyes->imageName(), "wakeup_boy_eye_3.png");
    EXPECT_EQ(r->bedEyes->runningActionCount(), 0u);
}

TEST_F(WakeupRoomTest, ACelebrationPendingAtNightStillComes) {
    auto* r = dayAfterAlarm();
    tap(kBedTap);
    advance(0.5);
    pressNight(r);
    mark();
    // 1.1 s after the bed tap: the celebration keeps its own delay, and the night button does not
    // cancel it.
    advance(0.6);
    EXPECT_EQ(playCount(kGoodJob), 1);
    EXPECT_EQ(celebrations(r), 1);
}

// The day button by day, the night button at night, the table alarm by day: nothing but the
// click (and no click for the table alarm).
TEST_F(WakeupRoomTest, ButtonsOutOfTurnOnlyClick) {
    auto* r = settled();
    mark();
    pressNight(r);
    EXPECT_EQ(played(), std::vector<std::string>{kClick});
    EXPECT_EQ(state("dayState"), WakeupRoom::kNight);
    // Without a change from day to night the room is not reset, so the sounds are not stopped
    // either.
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 0u);
    EXPECT_TRUE(parked(r->bigAlarm));

    pressDay(r);
    advance(2);
    const float rocking = r->bigAlarm->rotation();
    mark();
    pressDay(r);
    tapNode(r->tableAlarm);
    EXPECT_EQ(played(), std::vector<std::string>{kClick});
    EXPECT_EQ(state("dayState"), WakeupRoom::kDay);
    EXPECT_EQ(r->bigAlarm->position(), Vec2(512, 384));
    // 4.2 s after the first press but 2.2 s after the second; an alarm restarted by the second
    // press would still be ringing.
    advance(2.2);
    EXPECT_TRUE(r->alarmOver()) << "the alarm keeps its first 4 s";
    EXPECT_NE(r->bigAlarm->rotation(), rocking);
}

TEST_F(WakeupRoomTest, HomeButtonDuringTheAlarmLeavesAndNothingFollows) {
    auto* r = settled();
    pressDay(r);
    // In the middle of the ringing, with the alarm's end and the first blink still to come.
    advance(1.5);
    mark();
    tapNode(r->homeButton);
    EXPECT_EQ(played(), std::vector<std::string>{kClick});
    EXPECT_EQ(hostCount("showInterstitialAd"), 1);
    expectOneReplacement("Level_Selection", "fade", 0.1);
    // Covers the 0.1 s fade. After it the test looks at the scene name, the global pointer and the
    // recorded sounds, and no longer at r.
    advance(0.2);
    EXPECT_EQ(sceneName(), "Level_Selection");
    EXPECT_EQ(Falling_Star, nullptr) << "the shared pointer went with the stars";
    mark();
    // Far beyond the 2.5 s the alarm had left, so a timer that outlived the room would be noticed.
    advance(8);
    EXPECT_EQ(sceneName(), "Level_Selection");
    for (const auto& file : played()) EXPECT_TRUE(file.empty()) << file;
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 0u);
}

TEST_F(WakeupRoomTest, HomeButtonBeforeThePendingCelebration) {
    auto* r = dayAfterAlarm();
    tap(kBedTap);
    // Halfway through the 1 s wait, so the celebration is still pending when the home button is
    // pressed.
    advance(0.5);
    tapNode(r->homeButton);
    advance(0.2);
    ASSERT_EQ(sceneName(), "Level_Selection");
    mark();
    // Time enough for the celebration and for the sound stop that would come 4 s after it.
    advance(6);
    EXPECT_FALSE(playedFile(kGoodJob));
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 0u);
}

TEST_F(WakeupRoomTest, BackKeyDoesNothing) {
    auto* r = show<WakeupRoom>();
    // The waits add up, so the key is tried during the slide, soon after it and again some seconds
    // later.
    for (double t : {0.5, 1.0, 3.0}) {
        advance(t);
        mark();
        backKey();
        frames(2);
        EXPECT_EQ(sceneName(), "WakeupRoom");
        EXPECT_TRUE(played().empty());
        EXPECT_TRUE(events("replace").empty());
    }
    pressDay(r);
    advance(1);
    backKey();
    frames(2);
    EXPECT_EQ(sceneName(), "WakeupRoom");
    EXPECT_EQ(state("dayState"), WakeupRoom::kDay);
}

TEST_F(WakeupRoomTest, CharacterArtFollowsWhichCharacter) {
    // In these rows odd numbers are boys and even ones girls, numbered in pairs: 7 is Boy4 and 8
    // is Girl4. The boys share their eye pictures, while each girl has her own.
    const struct {
        int which;
        const char* bedFace;
        const char* bedEyes;
        const char* standFace;
        const char* standEyes;
    } cases[] = {
        {1, "WV_OnBad_Boy1_normal.png", "wakeup_boy_eye_3.png", "WV_Standup_Boy1_normal.png",
         "wakeup_Stan_view_boy_eye_1.png"},
        {2, "WV_OnBad_Girl1_normal.png", "wakeup_girl_1_eye_3.png", "WV_Standup_Girl1_normal.png",
         "wakeup_stand_girl_1_eye_1.png"},
        {7, "WV_OnBad_Boy4_normal.png", "wakeup_boy_eye_3.png", "WV_Standup_Boy4_normal.png",
         "wakeup_Stan_view_boy_eye_1.png"},
        {8, "WV_OnBad_Girl4_normal.png", "wakeup_girl_4_eye_3.png", "WV_Standup_Girl4_normal.png",
         "wakeup_stand_girl_4_eye_1.png"},
    };
    for (const auto& c : cases) {
        // Must be set before the room is shown, as the pictures are checked right after its
        // creation.
        Which_Character = c.which;
        auto* r = show<WakeupRoom>();
        EXPECT_EQ(r->bedBody->imageName(), "WV_OnBad_Body.png");
        EXPECT_EQ(r->bedFace->imageName(), c.bedFace);
        EXPECT_EQ(r->bedEyes->imageName(), c.bedEyes);
        EXPECT_EQ(r->standBody->imageName(), "WV_Standup_body.png");
        EXPECT_EQ(r->standFace->imageName(), c.standFace);
        EXPECT_EQ(r->standEyes->imageName(), c.standEyes);
        // The night button puts back the closed eyes of the same character.
        advance(1.1);
        pressDay(r);
        // Into the first blink, so the closed eyes checked below have to come from the night
        // button and are not merely left from the start.
        advance(3.1);
        pressNight(r);
        EXPECT_EQ(r->bedEyes->imageName(), c.bedEyes) << c.which;
    }
}

}  // namespace
// The alarm's 4 s to the frame: still ringing one frame before, gone one frame after.
TEST_F(WakeupRoomTest, AlarmEndsAtFourSecondsToTheFrame) {
    auto* r = settled();
    pressDay(r);  // the day starts as the tap ends, between frames
    // 239 frames, one short of the 240 that make 4 s. The next two lead to frame 241, so the exact
    // frame 240, where summed frame times may round either way, is not tested.
    frames(4 * 60 - 1);
    EXPECT_FALSE(r->alarmOver()) << "at 4 s less one frame";
    EXPECT_EQ(r->bigAlarm->position(), Vec2(512, 384));
    frames(2);
    EXPECT_TRUE(r->alarmOver()) << "at 4 s and one frame";
}
