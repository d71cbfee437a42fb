// The birds puzzle: the shuffled grid, the opening demonstration, wrong ducks, a find and the
// 1.5 s after it, duck 1 found during the demonstration, the twentieth find and the new round,
// the target kept within the twenty ducks, leaving, the back key.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "game/ScreenFixture.h"
#include "levels/library/Birds_Puzzle.h"
#include "levels/library/LibraryView.h"

namespace {

using engine::Vec2;

constexpr const char* kError = "toing__for_error.mp3";
constexpr const char* kClick = "button_click_sound_2.mp3";
// Where a found duck flies to; the picture of the wanted duck stands at the slightly different
// place below.
const Vec2 kStand{164, 398};
const Vec2 kStandDuckPlace{157.59f, 409.52f};
constexpr double kFrame = 1.0 / 60;

// clang-format off
const Vec2 kSlots[20] = {
    {390.08f, 624.45f}, {521.89f, 628.42f}, {650.78f, 636.37f}, {789.56f, 633.37f},
    {396.08f, 495.64f}, {523.02f, 498.64f}, {664.72f, 498.64f}, {799.45f, 503.59f},
    {388.13f, 373.88f}, {522.05f, 378.83f}, {661.81f, 379.8f},  {781.62f, 382.8f},
    {377.27f, 253.1f},  {521.08f, 257.07f}, {674.78f, 255.04f}, {802.53f, 253.1f},
    {375.33f, 120.32f}, {506.97f, 115.29f}, {664.72f, 120.32f}, {808.53f, 120.32f},
};
// clang-format on

std::array<int, 20> grid() {
    // Entry k is the number of the duck in slot k. It is a copy, so a grid taken earlier can be
    // compared with the one after a new shuffle.
    std::array<int, 20> order;
    std::copy(std::begin(random_rnd), std::end(random_rnd), order.begin());
    return order;
}

bool isPermutation(const std::array<int, 20>& order) {
    std::array<int, 20> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the numbers must read 1 to 20. A duplicate shows at once: with 1, 1, 3 the second
    // entry is 1 and not 2.
    for (int i = 0; i < 20; ++i)
        if (sorted[i] != i + 1) return false;
    return true;
}

// Plays the puzzle through taps on ducks looked up by number, since the shuffle decides where each
// one lies. The helpers skip the demonstration, find the current target, collect star bursts and
// compare every duck with its slot. Times are exact to the frame in several tests, so the frames
// that taps use up count too.
class BirdsPuzzleTest : public ScreenFixture {
  protected:
    // Past the demonstration: the stand shows duck 2.
    Birds_Puzzle* afterDemonstration() {
        auto* puzzle = show<Birds_Puzzle>();
        // The demonstration ends at 3.3 s by moving the target on to duck 2; this stops just after
        // it.
        advance(3.4);
        return puzzle;
    }
    void tapDuck(Birds_Puzzle* puzzle, int number) { tapNode(puzzle->displayDuck(number)); }
    // The target found and the 1.5 s after it gone by.
    void find(Birds_Puzzle* puzzle) {
        tapDuck(puzzle, puzzle->targetDuck);
        advance(1.5);
    }
    std::vector<engine::ParticleSystem*> bursts(Birds_Puzzle* puzzle) {
        std::vector<engine::ParticleSystem*> out;
        for (engine::Node* child : puzzle->children())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) out.push_back(p);
        return out;
    }
    void expectGridPlaced(Birds_Puzzle* puzzle) {
        const auto order = grid();
        // Checked first because displayDuck gives null for a number outside the twenty, which the
        // loop would dereference. A failure here leaves only this helper, and the calling test
        // goes on.
        ASSERT_TRUE(isPermutation(order));
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(puzzle->displayDuck(order[k])->position(), kSlots[k]) << "slot " << k;
    }
};

TEST_F(BirdsPuzzleTest, TheGridIsAShuffleOfTheTwentyDucks) {
    auto* puzzle = show<Birds_Puzzle>();
    EXPECT_EQ(puzzle->targetDuck, 1);
    EXPECT_EQ(puzzle->findState, Birds_Puzzle::kJudging);
    expectGridPlaced(puzzle);
    EXPECT_EQ(puzzle->duckStand->position(), kStand);
    EXPECT_EQ(puzzle->duckStand->imageName(), "BirdsPuzzle_duck-stand.png");
    for (int n = 1; n <= 20; ++n) {
        const engine::Sprite* display = puzzle->displayDuck(n);
        const engine::Sprite* stand = puzzle->standDuck(n);
        EXPECT_EQ(display->imageName(), "Display_Duck_" + std::to_string(n) + ".png");
        EXPECT_EQ(stand->imageName(), "OnStandDuck_" + std::to_string(n) + ".png");
        EXPECT_FLOAT_EQ(stand->scaleX(), 0.6f);
        // Duck 1 is raised above the others from the start, as it is the one the demonstration
        // will fly across the grid.
        EXPECT_EQ(display->localZOrder(), n == 1 ? 5 : 0) << n;
        EXPECT_EQ(stand->position() == kStandDuckPlace, n == 1) << n;
        // All twenty stand pictures exist from the start; those not wanted wait outside the
        // window.
        EXPECT_EQ(offWindow(stand), n != 1) << n;
    }
    // 0 and 21 are the first numbers outside the range on either side.
    EXPECT_EQ(puzzle->displayDuck(0), nullptr);
    EXPECT_EQ(puzzle->standDuck(21), nullptr);
    EXPECT_EQ(centreOf(puzzle->homeButton), (Vec2{937, 634}));
    // Another seed, another order.
    const auto first = grid();
    // A fixed seed makes the second order the same on every run, so the comparison cannot fail by
    // chance.
    engine::seedRandom(12345);
    show<Birds_Puzzle>();
    EXPECT_NE(grid(), first);
    EXPECT_TRUE(isPermutation(grid()));
}

TEST_F(BirdsPuzzleTest, TheDemonstrationShowsDuckOneByItself) {
    auto* puzzle = show<Birds_Puzzle>();
    engine::Sprite* duck = puzzle->displayDuck(1);
    const Vec2 slot = duck->position();
    // One pulse takes 0.6 s: down to 0.8 in the first half and back to full size in the second.
    advance(0.3);
    EXPECT_NEAR(duck->scaleX(), 0.8f, 1e-4);
    advance(0.3);
    EXPECT_NEAR(duck->scaleX(), 1.0f, 1e-4);
    advance(1.2);  // three pulses
    EXPECT_EQ(duck->position(), slot);
    // The pulses end at 1.8 s and the flight takes 1 s, so the duck is on the stand at 2.8 s,
    // before any stars.
    advance(1.0);
    EXPECT_EQ(duck->position(), kStand);
    EXPECT_TRUE(bursts(puzzle).empty());
    // One frame before 3.3 s the stand still shows duck 1; at 3.3 s the stars burst there,
    // duck 1 has vanished and duck 2 stands.
    advance(3.3 - 2.8 - kFrame);
    EXPECT_EQ(puzzle->targetDuck, 1);
    EXPECT_EQ(puzzle->standDuck(1)->position(), kStandDuckPlace);
    frames(1);
    EXPECT_EQ(puzzle->targetDuck, 2);
    EXPECT_NEAR(duck->scaleX(), 0, 1e-4);
    EXPECT_TRUE(offWindow(puzzle->standDuck(1)));
    EXPECT_EQ(puzzle->standDuck(2)->position(), kStandDuckPlace);
    const auto stars = bursts(puzzle);
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0]->imageName(), "Birds_Correct.plist");
    EXPECT_EQ(stars[0]->position(), kStand);
    // The demonstration's stars are twice the size of those of an ordinary find.
    EXPECT_FLOAT_EQ(stars[0]->scaleX(), 2);
    EXPECT_EQ(stars[0]->localZOrder(), 50);
}

TEST_F(BirdsPuzzleTest, AWrongDuckPlaysTheErrorOnly) {
    auto* puzzle = afterDemonstration();
    // The target is duck 2 by now, so duck 7 is a wrong answer.
    const Vec2 at = puzzle->displayDuck(7)->position();
    mark();
    tapDuck(puzzle, 7);
    EXPECT_EQ(played(), std::vector<std::string>{kError});
    EXPECT_EQ(puzzle->targetDuck, 2);
    EXPECT_EQ(puzzle->findState, Birds_Puzzle::kJudging);
    // Longer than the 1.5 s that follow a find, so a find started by mistake would have moved the
    // target.
    advance(2);
    EXPECT_EQ(puzzle->displayDuck(7)->position(), at);
    EXPECT_EQ(puzzle->targetDuck, 2);
    EXPECT_EQ(bursts(puzzle).size(), 1u);  // the demonstration's
    // Between the ducks nothing is judged.
    mark();
    tap(300, 700);
    EXPECT_TRUE(played().empty());
}

TEST_F(BirdsPuzzleTest, AFindFliesToTheStandAndTheNextTargetComesAfterOneAndAHalfSeconds) {
    auto* puzzle = afterDemonstration();
    engine::Sprite* duck = puzzle->displayDuck(2);
    const Vec2 from = duck->position();
    mark();
    // The finger stays down for the next checks: the touch itself counts as the find, not the
    // release.
    down(from.x, from.y);
    EXPECT_EQ(puzzle->findState, Birds_Puzzle::kShowingFind);
    EXPECT_EQ(duck->localZOrder(), 5);
    auto stars = bursts(puzzle);
    ASSERT_EQ(stars.size(), 2u);
    // The first burst is the demonstration's; the new one appears at the duck's slot and not at
    // the stand.
    EXPECT_EQ(stars[1]->position(), from);
    EXPECT_FLOAT_EQ(stars[1]->scaleX(), 1);
    up(from.x, from.y);
    // Taps on ducks meanwhile do nothing, not even the error.
    for (int n : {3, 5, 2}) tapDuck(puzzle, n);
    // Counted from before the touch, so the find itself plays nothing either.
    EXPECT_TRUE(played().empty());
    advance(1.0);
    EXPECT_EQ(duck->position(), kStand);
    // Three frames of taps, 60 of flight and these 26 make 89, one short of the 90 frames in 1.5
    // s.
    advance(1.5 - 1.0 - 4 * kFrame);  // the taps took three frames
    EXPECT_EQ(puzzle->targetDuck, 2);
    EXPECT_EQ(puzzle->findState, Birds_Puzzle::kShowingFind);
    frames(1);
    EXPECT_EQ(puzzle->targetDuck, 3);
    EXPECT_EQ(puzzle->findState, Birds_Puzzle::kJudging);
    EXPECT_EQ(puzzle->standDuck(3)->position(), kStandDuckPlace);
    EXPECT_TRUE(offWindow(puzzle->standDuck(2)));
    EXPECT_NEAR(duck->scaleX(), 0, 1e-4);
}

TEST_F(BirdsPuzzleTest, DuckOneFoundDuringTheDemonstrationSkipsDuckTwo) {
    auto* puzzle = show<Birds_Puzzle>();
    advance(0.5);
    tapDuck(puzzle, 1);
    EXPECT_EQ(puzzle->findState, Birds_Puzzle::kShowingFind);
    advance(1.5);
    EXPECT_EQ(puzzle->targetDuck, 2);
    // The find moved the target to 2 at about 2 s. The demonstration still makes its own advance
    // at 3.3 s, which takes the target on to 3.
    advance(1.4);
    EXPECT_EQ(puzzle->targetDuck, 3);
    EXPECT_EQ(puzzle->standDuck(3)->position(), kStandDuckPlace);
    mark();
    // Duck 2 was passed over without being found, so it still lies in the grid and is now a wrong
    // answer.
    tapDuck(puzzle, 2);
    EXPECT_EQ(played(), std::vector<std::string>{kError});
}

TEST_F(BirdsPuzzleTest, TheTwentiethFindStartsANewRoundAllDucksGrowingBack) {
    auto* puzzle = afterDemonstration();
    while (puzzle->targetDuck < 20) find(puzzle);
    const auto before = grid();
    tapDuck(puzzle, 20);
    advance(1.5);
    EXPECT_EQ(puzzle->targetDuck, 1);
    EXPECT_EQ(puzzle->findState, Birds_Puzzle::kJudging);
    EXPECT_EQ(puzzle->standDuck(1)->position(), kStandDuckPlace);
    for (int n = 2; n <= 20; ++n) EXPECT_TRUE(offWindow(puzzle->standDuck(n))) << n;
    EXPECT_NE(grid(), before);
    // The ducks are in their new slots at once; only their size is still growing.
    expectGridPlaced(puzzle);
    // Found ducks grow back from nothing over 0.5 s.
    EXPECT_LT(puzzle->displayDuck(20)->scaleX(), 0.2f);
    advance(0.5);
    for (int n = 1; n <= 20; ++n) EXPECT_NEAR(puzzle->displayDuck(n)->scaleX(), 1, 1e-4) << n;
    expectGridPlaced(puzzle);
    // The new round is played from duck 1; the demonstration does not come again.
    const Vec2 one = puzzle->displayDuck(1)->position();
    // Longer than the whole demonstration of 3.3 s, so a second showing would have moved duck 1 or
    // the target.
    advance(3.5);
    EXPECT_EQ(puzzle->displayDuck(1)->position(), one);
    EXPECT_EQ(puzzle->targetDuck, 1);
    find(puzzle);
    EXPECT_EQ(puzzle->targetDuck, 2);
}

// Whatever advances it, the target stays one of the twenty ducks, and passing the last one
// starts a new round on a new grid.
TEST_F(BirdsPuzzleTest, TheTargetNeverRunsPastTheLastDuck) {
    auto* puzzle = show<Birds_Puzzle>();
    advance(0.5);
    tapDuck(puzzle, 1);  // the demonstration's extra advance follows
    int rounds = 0;
    // At most 90 s of frames. A round of twenty finds at 1.5 s takes about 30 s, so two rounds
    // fit, and a puzzle that gets stuck fails the test and does not hang it.
    for (int step = 0; step < 60 * 90 && rounds < 2; ++step) {
        // Taps are ignored while a find is being shown, so tapping then would count a round that
        // never ended.
        if (puzzle->findState == Birds_Puzzle::kJudging) {
            const int target = puzzle->targetDuck;
            tapDuck(puzzle, target);
            // Counted at the tap on duck 20, before the wrap 1.5 s later, which is why the target
            // is still 20 when the loop ends.
            if (target == 20) ++rounds;
        }
        frames(1);
        ASSERT_GE(puzzle->targetDuck, 1);
        ASSERT_LE(puzzle->targetDuck, 20);
    }
    EXPECT_EQ(rounds, 2);
    // Advanced directly from duck 20, more times than there are ducks: it wraps to 1 on a new
    // grid at the first, the 21st and the 41st advance.
    ASSERT_EQ(puzzle->targetDuck, 20);
    std::vector<int> seen;
    for (int i = 0; i < 45; ++i) {
        const auto order = grid();
        // Called directly, this moves the target on at once, with no find and no waiting.
        puzzle->Birds_Hide();
        seen.push_back(puzzle->targetDuck);
        ASSERT_TRUE(puzzle->targetDuck >= 1 && puzzle->targetDuck <= 20);
        if (puzzle->targetDuck == 1) {
            EXPECT_NE(grid(), order);
        }
        EXPECT_EQ(puzzle->standDuck(puzzle->targetDuck)->position(), kStandDuckPlace);
    }
    // Starting from 20, the target is 1 after advances 1, 21 and 41; the next time would be the
    // 61st, beyond these 45.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 3);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[20], 1);
    EXPECT_EQ(seen[40], 1);
}

TEST_F(BirdsPuzzleTest, ANewGridStopsADuckStillFlyingToTheStand) {
    auto* puzzle = show<Birds_Puzzle>();
    // The flight runs from 1.8 s to 2.8 s, so it has 0.8 s left here.
    advance(2.0);  // duck 1 of the demonstration is on its way
    // Nineteen advances lead from duck 1 to duck 20, and the twentieth wraps round to a new grid.
    for (int i = 0; i < 20; ++i) puzzle->Birds_Hide();
    ASSERT_EQ(puzzle->targetDuck, 1);
    // Covers the rest of the old flight and the 0.5 s of growing back. A flight still running
    // would carry duck 1 from its new slot to the stand.
    advance(1.5);
    expectGridPlaced(puzzle);
    EXPECT_NEAR(puzzle->displayDuck(1)->scaleX(), 1, 1e-4);
}

TEST_F(BirdsPuzzleTest, TheShuffleKeepsToTheTwentyDucksWhateverTheCountSays) {
    // A count above 20 must not bring in ducks that do not exist, and one below it, even zero or
    // negative, must not leave any out.
    for (int count : {20, 25, 5, 0, -3}) {
        total_number = count;
        auto* puzzle = show<Birds_Puzzle>();
        EXPECT_TRUE(isPermutation(grid())) << count;
        expectGridPlaced(puzzle);
        // Shuffling again on the open puzzle has to obey the same rule as the first shuffle.
        puzzle->shuffleGrid();
        EXPECT_TRUE(isPermutation(grid())) << count;
    }
}

TEST_F(BirdsPuzzleTest, SpentStarBurstsAreClearedAway) {
    auto* puzzle = afterDemonstration();
    for (int i = 0; i < 12; ++i) {
        find(puzzle);
        advance(1);
    }
    // The demonstration and twelve finds make thirteen bursts, so most must have been removed
    // along the way.
    EXPECT_LE(bursts(puzzle).size(), 4u);
}

TEST_F(BirdsPuzzleTest, BackButtonReturnsAtOnceAndTheBackKeyDoesNothing) {
    show<LibraryView>();
    // Opens the library first, so that its stage can be checked after the return.
    tap(547, 384);
    auto* puzzle = show<Birds_Puzzle>();
    // The waits add up, so the key is pressed at 0.5, 1.5 and 3 s, all within the demonstration.
    for (double wait : {0.5, 1.0, 1.5}) {
        advance(wait);
        backKey();
    }
    frames(2);
    EXPECT_EQ(sceneName(), "Birds_Puzzle");
    mark();
    tapNode(puzzle->homeButton);
    EXPECT_EQ(played(), std::vector<std::string>{kClick});
    EXPECT_EQ(hostCount("showInterstitialAd"), 0);
    expectOneReplacement("LibraryView");
    frames(1);
    EXPECT_EQ(sceneName(), "LibraryView");
    // The library comes back already open and does not start from its closed stage.
    EXPECT_EQ(state("libraryStage"), LibraryView::kOpen);
    // Nothing of the puzzle runs on.
    mark();
    // Long enough for timers of the puzzle to show themselves if they had outlived its scene.
    advance(4);
    for (const auto& file : played()) EXPECT_TRUE(file.empty()) << file;
}

}  // namespace
