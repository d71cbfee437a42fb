// The level carousel: layout and entries, touch guard, paging, home sprite, back key, cards.
#include "app/Layout.h"
#include "app/Navigation.h"
#include "engine/store/KeyValueStore.h"
#include "game/ScreenFixture.h"
#include "menus/Level_Selection.h"

namespace {

// The sound that goes with a page change or a card start; its absence shows that a touch was
// refused.
constexpr const char* kClick = "button_click_sound_2.mp3";
const engine::Vec2 kCentre{512, 384};

// Judges by the node's position alone, edges included, not by its box or visibility. That is
// enough here because the carousel puts cards and arrows away by moving them out of the 1024 x 768
// window.
bool onScreen(const engine::Node* node) {
    const engine::Vec2 p = node->position();
    return p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768;
}

// Most tests begin with ready(), because touches are refused at first; those about the guard or
// the entry animations call show() themselves and count time from there.
class LevelSelectionTest : public ScreenFixture {
  protected:
    // The carousel, past its 1.6 s touch guard.
    Level_Selection* ready() {
        auto* carousel = show<Level_Selection>();
        advance(1.7);
        return carousel;
    }
    // One arrow tap and the 0.2 s page change.
    void page(engine::Sprite* arrow) {
        tapNode(arrow);
        advance(0.25);
    }
    // The one card that stands in the window; 0 when none or more than one does.
    int shownCard(Level_Selection* c) {
        // A second card found turns the value into -1, and it stays there: cards 2 and 5 on screen
        // give 2, then -1, and so 0 in the end.
        int shown = 0;
        for (int k = 1; k <= 9; ++k)
            if (onScreen(c->levelCards[k - 1])) shown = shown ? -1 : k;
        return shown < 0 ? 0 : shown;
    }
};

TEST_F(LevelSelectionTest, LayoutAtCreation) {
    auto* c = show<Level_Selection>();
    EXPECT_EQ(c->selectionBackground->imageName(), "CS_Background.png");
    EXPECT_EQ(c->selectionBackground->position(), kCentre);
    EXPECT_EQ(c->nextArrow->imageName(), "CS_Btn_Next.png");
    EXPECT_EQ(c->nextArrow->localZOrder(), 2);
    EXPECT_EQ(c->prevArrow->imageName(), "CS_Btn_Prev.png");
    EXPECT_EQ(c->prevArrow->localZOrder(), 2);
    // There is nothing before card one, so this arrow exists but stands outside the window.
    EXPECT_FALSE(onScreen(c->prevArrow));
    EXPECT_EQ(c->homeSprite->imageName(), "CS_Btn_Home.png");
    // The picture numbers skip 9: the ninth card shows Level10.
    const char* pictures[] = {
        "LevelSelection_Level1.png", "LevelSelection_Level2.png", "LevelSelection_Level3.png",
        "LevelSelection_Level4.png", "LevelSelection_Level5.png", "LevelSelection_Level6.png",
        "LevelSelection_Level7.png", "LevelSelection_Level8.png", "LevelSelection_Level10.png"};
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(c->levelCards[k - 1]->imageName(), pictures[k - 1]);
        EXPECT_EQ(onScreen(c->levelCards[k - 1]), k == 1) << k;
    }
    EXPECT_EQ(c->levelCards[0]->position(), kCentre);
    EXPECT_EQ(state("currentLevel"), 1);
    EXPECT_EQ(state("pagingReady"), 1);
}

TEST_F(LevelSelectionTest, EntriesSlideAndPopIntoPlace) {
    auto* c = show<Level_Selection>();
    // Both start 500 points outside their places: the arrow at 1375, to slide in leftwards, and
    // the home sprite at -439, to slide in rightwards.
    EXPECT_NEAR(c->nextArrow->position().x, 875 + 500, 0.01);
    EXPECT_NEAR(c->homeSprite->position().x, 61 - 500, 0.01);
    // Only the shown card pops up from nothing; the others are at full size already, ready to be
    // paged in.
    EXPECT_FLOAT_EQ(c->levelCards[0]->scale(), 0);
    EXPECT_FLOAT_EQ(c->levelCards[1]->scale(), 1);
    advance(1.6);
    EXPECT_EQ(c->nextArrow->position(), engine::Vec2(875, 384));
    EXPECT_EQ(c->homeSprite->position(), engine::Vec2(61, 620));
    EXPECT_FLOAT_EQ(c->levelCards[0]->scale(), 1);
}

TEST_F(LevelSelectionTest, HostCallsStoreAndAnalyticsInOrder) {
    show<Level_Selection>();
    // The whole sequence is compared, so the repeated mainScreenFalse counts, and showMore must
    // come last.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"mainScreenFalse", "hideMore",
                                                     "mainScreenFalse", "showMore"}));
    const auto stores = events("store");
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0].fields.value("op", ""), "set");
    EXPECT_EQ(stores[0].fields.value("key", ""), "OpenMainScreenPopup");
    EXPECT_EQ(stores[0].fields["value"], true);
    // The flag is flushed right after it is set, with no other store operation between.
    EXPECT_EQ(stores[1].fields.value("op", ""), "flush");
    EXPECT_TRUE(engine::Director::instance().store().getBool("OpenMainScreenPopup", false));
    EXPECT_EQ(events("analytics")[0].fields.value("screen", ""), "mapleday : Level_Selection");
}

TEST_F(LevelSelectionTest, TextureCacheIsEmptiedAfterOneAndAHalfSeconds) {
    auto* c = show<Level_Selection>();
    auto& textures = engine::Director::instance().textures();
    // 1.4 s and then 1.6 s lie on either side of the moment when the cache is emptied.
    advance(1.4);
    EXPECT_GT(textures.count(), 0u);
    advance(0.2);
    EXPECT_EQ(textures.count(), 0u);
    // What is on screen keeps its picture.
    EXPECT_EQ(c->levelCards[0]->imageName(), "LevelSelection_Level1.png");
    EXPECT_GT(c->levelCards[0]->contentSize().width, 0);
}

TEST_F(LevelSelectionTest, TouchesDuringTheGuardDoNothingEvenIfTheyEndLater) {
    auto* c = show<Level_Selection>();
    // The touch begins at 1.2 s, inside the guard, and ends at 1.8 s, outside it. A touch is
    // judged by when it begins, so the arrow is not dimmed and the release has no effect.
    advance(1.2);
    mark();
    const engine::Vec2 arrow{875, 384};
    down(arrow.x, arrow.y);
    EXPECT_EQ(c->nextArrow->opacity(), 255);
    advance(0.6);  // the guard is over, the finger is still down
    up(arrow.x, arrow.y);
    advance(0.5);
    EXPECT_EQ(state("currentLevel"), 1);
    EXPECT_EQ(state("pagingReady"), 1);
    EXPECT_FALSE(playedFile(kClick));

    // A tap on the shown card in the guard starts nothing either.
    auto* again = show<Level_Selection>();
    // The new carousel has a guard of its own, counted from its own creation, so 1 s is still too
    // early.
    advance(1.0);
    mark();
    tapNode(again->levelCards[0]);
    advance(0.2);
    EXPECT_EQ(hostCount("hideMore"), 0);
    EXPECT_FALSE(playedFile(kClick));
}

TEST_F(LevelSelectionTest, EightPagesForwardAndEightBack) {
    auto* c = ready();
    for (int k = 2; k <= 9; ++k) {
        // Starts the count again on each pass, so the click check below covers a single page
        // change.
        mark();
        page(c->nextArrow);
        EXPECT_EQ(state("currentLevel"), k);
        EXPECT_EQ(state("pagingReady"), 1);
        EXPECT_EQ(shownCard(c), k);
        EXPECT_EQ(c->levelCards[k - 1]->position(), kCentre);
        EXPECT_EQ(playCount(kClick), 1) << "one click per page change";
        EXPECT_TRUE(onScreen(c->prevArrow));
        // On card nine the next arrow leaves the window, just as the previous arrow does on card
        // one.
        EXPECT_EQ(onScreen(c->nextArrow), k < 9) << k;
    }
    for (int k = 8; k >= 1; --k) {
        page(c->prevArrow);
        EXPECT_EQ(state("currentLevel"), k);
        EXPECT_EQ(shownCard(c), k);
        EXPECT_TRUE(onScreen(c->nextArrow));
        EXPECT_EQ(onScreen(c->prevArrow), k > 1) << k;
    }
    // Paging back to card one puts this arrow away again, to the right of the window.
    EXPECT_EQ(c->prevArrow->position().x > 1024, true);
    EXPECT_EQ(c->nextArrow->position(), engine::Vec2(875, 384));
}

TEST_F(LevelSelectionTest, ArrowsStandAtTheirPlacesAfterAPageChange) {
    auto* c = ready();
    page(c->nextArrow);
    EXPECT_EQ(c->nextArrow->position(), engine::Vec2(875, 384));
    EXPECT_EQ(c->prevArrow->position(), engine::Vec2(150, 384));
}

TEST_F(LevelSelectionTest, TwoQuickTapsOnAnArrowAdvanceOneCard) {
    auto* c = ready();
    mark();
    tapNode(c->nextArrow);
    // pagingReady is 2 while a page change is pending and 1 once it is done. currentLevel moves on
    // at the tap itself, before the cards do.
    EXPECT_EQ(state("pagingReady"), 2);
    EXPECT_EQ(state("currentLevel"), 2);
    tapNode(c->nextArrow);  // 2 frames later, well within 0.2 s
    // Long enough for two page changes of 0.2 s, so a second one that had merely been queued would
    // show up here.
    advance(0.5);
    EXPECT_EQ(state("currentLevel"), 2);
    EXPECT_EQ(state("pagingReady"), 1);
    EXPECT_EQ(shownCard(c), 2);
    EXPECT_EQ(playCount(kClick), 1);
}

TEST_F(LevelSelectionTest, PressingAnArrowDimsItUntilTheTouchEnds) {
    auto* c = ready();
    const engine::Vec2 p = centreOf(c->nextArrow);
    down(p.x, p.y);
    EXPECT_EQ(c->nextArrow->opacity(), 150);
    // The finger leaves the arrow before it lifts. The release restores the opacity wherever it
    // happens, but turns the page only on the arrow.
    move(20, 20);
    up(20, 20);
    EXPECT_EQ(c->nextArrow->opacity(), 255);
    advance(0.5);
    EXPECT_EQ(state("currentLevel"), 1);
}

TEST_F(LevelSelectionTest, HomeSpriteReturnsToTheTitleSilently) {
    auto* c = ready();
    mark();
    const engine::Vec2 p = centreOf(c->homeSprite);
    down(p.x, p.y);
    EXPECT_EQ(c->homeSprite->opacity(), 150);
    up(p.x, p.y);
    // The replacement is requested at the release; the new scene is in place one frame later.
    expectOneReplacement("Main_Screen");
    frames(1);
    EXPECT_EQ(sceneName(), "Main_Screen");
    EXPECT_FALSE(playedFile(kClick));
}

TEST_F(LevelSelectionTest, BackKeyReturnsToTheTitleAfterTheFirstSecond) {
    show<Level_Selection>();
    // Pressed at once and again at 0.9 s, the key is ignored; at 1.1 s it works. The early presses
    // are not remembered.
    backKey();
    advance(0.9);
    backKey();
    frames(1);
    EXPECT_EQ(sceneName(), "Level_Selection");
    advance(0.2);
    backKey();
    frames(1);
    EXPECT_EQ(sceneName(), "Main_Screen");
}

TEST_F(LevelSelectionTest, EachVisitStartsOnCardOne) {
    auto* c = ready();
    page(c->nextArrow);
    page(c->nextArrow);
    ASSERT_EQ(state("currentLevel"), 3);
    // Replaces a carousel left on card three, so the 1 below must come from the new one's
    // creation.
    auto* again = ready();
    EXPECT_EQ(state("currentLevel"), 1);
    EXPECT_EQ(shownCard(again), 1);
}

// Card k starts level k; a level not built yet keeps the carousel (and says so in the log).
TEST_F(LevelSelectionTest, TheShownCardStartsItsLevel) {
    // Each pass makes a new carousel, whatever screen the last one led to, and needs k - 1 page
    // changes to reach card k, eight for card 9.
    for (int k : {1, 7, 8, 9}) {
        auto* c = ready();
        for (int i = 1; i < k; ++i) page(c->nextArrow);
        ASSERT_EQ(shownCard(c), k);
        mark();
        const engine::Vec2 p = centreOf(c->levelCards[k - 1]);
        down(20, 100);  // begins elsewhere: only where it ends counts
        move(p.x, p.y);
        up(p.x, p.y);
        // A built level's own creation asks the host once more.
        EXPECT_EQ(hostCount("hideMore"), app::levelOfCard(k) ? 2 : 1) << k;
        EXPECT_EQ(hostCalls().front(), "hideMore") << k;
        EXPECT_EQ(playCount(kClick), 1) << k;
        frames(1);
        // The table of levels decides which result is expected, so the test holds for cards with
        // and without a level.
        if (app::levelOfCard(k)) {
            EXPECT_EQ(sceneName(), app::levelScreenOfCard(k)) << k;
        } else {
            EXPECT_EQ(sceneName(), "Level_Selection") << k;
            EXPECT_TRUE(events("replace").empty()) << k;
            EXPECT_EQ(state("currentLevel"), k);
        }
    }
}

TEST_F(LevelSelectionTest, ParkedCardsCannotBeHit) {
    auto* c = ready();
    for (int k = 2; k <= 9; ++k) {
        // Uses the whole box where onScreen() looks only at the position: a wide card centred
        // outside the window could still reach into it and take a touch.
        const engine::Rect box = c->levelCards[k - 1]->boundingBox();
        EXPECT_FALSE(box.intersectsRect({0, 0, 1024, 768})) << k;
    }
}

}  // namespace
namespace {

// The carousel's two timed edges, each one frame before and one frame after: the 1.6 s touch
// guard from creation, and the 0.2 s from an arrow tap to the page change.
TEST_F(LevelSelectionTest, GuardAndPageDelayToTheFrame) {
    auto* c = show<Level_Selection>();
    const engine::Vec2 arrow{875, 384};
    // At 60 frames a second 1.6 s is 96 frames, so the first touch comes at frame 95 and the
    // second, two frames on, at 97.
    frames(96 - 1);
    down(arrow.x, arrow.y);
    EXPECT_EQ(c->nextArrow->opacity(), 255) << "refused at 1.6 s less one frame";
    up(arrow.x, arrow.y);
    EXPECT_EQ(state("currentLevel"), 1);
    frames(2);
    down(arrow.x, arrow.y);
    EXPECT_NE(c->nextArrow->opacity(), 255) << "taken at 1.6 s and one frame";
    up(arrow.x, arrow.y);  // the page change starts now
    EXPECT_EQ(state("pagingReady"), 2);
    // 0.2 s is 12 frames: after 11 the change is pending and card one still shows, after 13 card
    // two stands in its place.
    frames(12 - 1);
    EXPECT_EQ(state("pagingReady"), 2) << "0.2 s less one frame: still pending";
    EXPECT_EQ(shownCard(c), 1);
    frames(2);
    EXPECT_EQ(state("pagingReady"), 1) << "0.2 s and one frame: the page has changed";
    EXPECT_EQ(shownCard(c), 2);
}

}  // namespace
