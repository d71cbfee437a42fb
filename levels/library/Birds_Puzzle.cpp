#include "levels/library/Birds_Puzzle.h"

#include <algorithm>
#include <string>

#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

using engine::Vec2;
namespace act = engine::act;

const app::StateTable<Birds_Puzzle> Birds_Puzzle::kStates = {
    {"targetDuck", &Birds_Puzzle::targetDuck},
    {"findState", &Birds_Puzzle::findState},
};

namespace {

using enum app::Kind;
using S = app::Scale;
using P = Birds_Puzzle;

constexpr const char* kErrorSound = "toing__for_error.mp3";
constexpr const char* kStars = "Birds_Correct.plist";
constexpr Vec2 kStandPlace{157.59f, 409.52f};
constexpr Vec2 kStandDuckTimes{0.6f, 0.6f};
constexpr int kStarsZ = 50;
constexpr int kFlyingZ = 5;
constexpr float kPulseStep = 0.3f, kPulseLow = 0.8f;
constexpr float kFlight = 1, kVanish = 0.5f, kRegrow = 0.5f;
constexpr float kDemonstrationEnd = 3.3f;  // three pulses, the flight and the vanishing
constexpr float kFindShown = 1.5f;

// Grid slot k receives duck `random_rnd`[k]; top row first, left to right.
// clang-format off
constexpr Vec2 kSlots[P::kDucks] = {
    {390.08f, 624.45f}, {521.89f, 628.42f}, {650.78f, 636.37f}, {789.56f, 633.37f},
    {396.08f, 495.64f}, {523.02f, 498.64f}, {664.72f, 498.64f}, {799.45f, 503.59f},
    {388.13f, 373.88f}, {522.05f, 378.83f}, {661.81f, 379.8f},  {781.62f, 382.8f},
    {377.27f, 253.1f},  {521.08f, 257.07f}, {674.78f, 255.04f}, {802.53f, 253.1f},
    {375.33f, 120.32f}, {506.97f, 115.29f}, {664.72f, 120.32f}, {808.53f, 120.32f},
};
// clang-format on

std::string numbered(const char* stem, int n) { return stem + std::to_string(n) + ".png"; }

// The ducks of the grid and of the stand wait parked: the shuffle places the first, the
// target's turn the second.
app::Rows<P> puzzleRows() {
    // clang-format off
    app::Rows<P> rows = {
        {Sprite, {},             "BirdsPuzzle_bg.png",         {512, 384}, S::Fit},
        {Sprite, &P::duckStand,  "BirdsPuzzle_duck-stand.png", {164, 398}, S::Mean},
    };
    for (int n = 1; n <= P::kDucks; ++n)
        rows.push_back({Sprite, {&P::displayDucks, size_t(n - 1)}, numbered("Display_Duck_", n), app::kParked, S::Fit});
    for (int n = 1; n <= P::kDucks; ++n)
        rows.push_back({Sprite, {&P::standDucks, size_t(n - 1)},   numbered("OnStandDuck_", n),  app::kParked, S::Mean, 0, {.times = kStandDuckTimes}});
    // clang-format on
    return rows;
}

engine::TimedAction* pulse(float mean) {
    return act::sequence(
        {act::scaleTo(kPulseStep, kPulseLow * mean), act::scaleTo(kPulseStep, mean)});
}

}  // namespace

bool Birds_Puzzle::init() {
    if (!prologue()) return false;
    targetDuck = 1;
    findState = kJudging;
    app::build(*this, puzzleRows());
    addHomeButton();
    shuffleGrid();
    showOnStand(1);
    startDemonstration();
    epilogue();
    return true;
}

engine::Sprite* Birds_Puzzle::displayDuck(int number) const {
    return number >= 1 && number <= kDucks ? displayDucks[number - 1] : nullptr;
}

engine::Sprite* Birds_Puzzle::standDuck(int number) const {
    return number >= 1 && number <= kDucks ? standDucks[number - 1] : nullptr;
}

void Birds_Puzzle::shuffleGrid() {
    // Fisher-Yates over the first `total_number` entries; the table holds 20 whatever it says.
    const int count = std::clamp(total_number, 0, kDucks);
    for (int i = 0; i < kDucks; ++i) random_rnd[i] = i;
    for (int i = count - 1; i >= 1; --i) {
        const int j = int(engine::random32() % uint32_t(i + 1));
        std::swap(random_rnd[i], random_rnd[j]);
    }
    for (int i = 0; i < kDucks; ++i) random_rnd[i] += 1;
    for (int k = 0; k < kDucks; ++k) {
        engine::Sprite* duck = displayDuck(random_rnd[k]);
        // A duck still flying to the stand would leave its new slot.
        duck->stopAllActions();
        duck->setPosition(design(kSlots[k]));
    }
}

void Birds_Puzzle::showOnStand(int number) {
    if (engine::Sprite* duck = standDuck(number)) duck->setPosition(design(kStandPlace));
}

void Birds_Puzzle::startDemonstration() {
    const float m = meanScale();
    engine::Sprite* duck = displayDuck(1);
    duck->runAction(
        act::sequence({pulse(m), pulse(m), pulse(m), act::moveTo(kFlight, duckStand->position()),
                       act::scaleTo(kVanish, 0)}));
    duck->setLocalZOrder(kFlyingZ);
    runAction(act::sequence({act::delay(kDemonstrationEnd), act::call([this] { Birds_Hide(); })}));
}

bool Birds_Puzzle::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    for (int n = 1; n <= kDucks && findState == kJudging; ++n) {
        engine::Sprite* duck = displayDuck(n);
        if (!inside(duck, p)) continue;
        if (n == targetDuck)
            findDuck(duck);
        else
            playEffect(kErrorSound);
    }
    return true;
}

void Birds_Puzzle::findDuck(engine::Sprite* duck) {
    findState = kShowingFind;
    duck->runAction(
        act::sequence({act::moveTo(kFlight, duckStand->position()), act::scaleTo(kVanish, 0)}));
    duck->setLocalZOrder(kFlyingZ);
    runAction(act::sequence({act::delay(kFindShown), act::call([this] { Birds_Hide(); })}));
    burstStars(duck->position(), {sx, sy});
}

void Birds_Puzzle::Birds_Hide() {
    burstStars(duckStand->position(), {sx + sy, sx + sy});
    findState = kJudging;
    for (engine::Sprite* duck : standDucks) duck->setPosition(design(app::kParked));
    targetDuck += 1;
    // Past the last duck, whatever advanced it (the opening demonstration advances once more
    // when duck 1 was found during it): a new round, so no duck number leaves the table.
    if (targetDuck >= 1 && targetDuck <= kDucks) {
        showOnStand(targetDuck);
        return;
    }
    shuffleGrid();
    for (engine::Sprite* duck : displayDucks) duck->runAction(act::scaleTo(kRegrow, meanScale()));
    targetDuck = 1;
    showOnStand(1);
}

void Birds_Puzzle::burstStars(Vec2 at, Vec2 scale) {
    // Spent bursts go, so a long game does not pile up empty effects.
    std::erase_if(bursts_, [](engine::ParticleSystem* burst) {
        if (burst->isActive() || burst->particleCount() > 0) return false;
        burst->removeFromParent();
        return true;
    });
    auto* burst = engine::ParticleSystem::create(kStars);
    burst->setPosition(at);
    burst->setScale(scale.x, scale.y);
    addChild(burst, kStarsZ);
    bursts_.push_back(burst);
}
