/*
 * Shows one card at a time by placing it at the window's centre and parking the other eight. An
 * arrow touch runs page, which changes currentLevel at once and moves the cards after a short
 * delay through Effects_Next or Effects_Prev; Value_Changes then allows paging again. pagingReady
 * blocks the arrows in between, so a second touch cannot change the index before its card is
 * shown. A touch on the centred card leads to startLevel, which asks the navigation before it does
 * anything else.
 */
#include "menus/Level_Selection.h"

#include <string>

#include "app/EntryAction.h"
#include "app/Layout.h"
#include "app/Navigation.h"
#include "bridge/demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/texture/TextureCache.h"

namespace act = engine::act;

// The names and members by which the screen's state is known outside; renaming an entry changes
// what a reader of that state has to ask for.
const app::StateTable<Level_Selection> Level_Selection::kStates = {
    {"currentLevel", &Level_Selection::currentLevel},
    {"pagingReady", &Level_Selection::pagingReady},
};

namespace {

constexpr uint8_t kPressed = 150;
// Touches are refused while the background's delay runs.
constexpr float kTouchGuard = 1.6f;
constexpr float kPageDelay = 0.2f;
// Design x of the arrows, multiplied by sx where they are placed directly. The node table starts
// the previous arrow parked, as card 1 has nothing before it.
constexpr float kNextArrowX = 875, kPrevArrowX = 150;

using enum app::Kind;
using S = app::Scale;
using L = Level_Selection;

// In creation order: background and arrows, the nine cards (card 1 shown), the home sprite.
// clang-format off
const app::Rows<L> kNodes = {
    {Sprite, &L::selectionBackground, "CS_Background.png",          {512, 384},         S::Fit,  0},
    {Sprite, &L::nextArrow,           "CS_Btn_Next.png",            {kNextArrowX, 384}, S::Mean, 2},
    {Sprite, &L::prevArrow,           "CS_Btn_Prev.png",            app::kParked,       S::Mean, 2},
    {Sprite, {&L::levelCards, 0},     "LevelSelection_Level1.png",  {512, 384},         S::Mean, 0},
    {Sprite, {&L::levelCards, 1},     "LevelSelection_Level2.png",  app::kParked,       S::Mean, 0},
    {Sprite, {&L::levelCards, 2},     "LevelSelection_Level3.png",  app::kParked,       S::Mean, 0},
    {Sprite, {&L::levelCards, 3},     "LevelSelection_Level4.png",  app::kParked,       S::Mean, 0},
    {Sprite, {&L::levelCards, 4},     "LevelSelection_Level5.png",  app::kParked,       S::Mean, 0},
    {Sprite, {&L::levelCards, 5},     "LevelSelection_Level6.png",  app::kParked,       S::Mean, 0},
    {Sprite, {&L::levelCards, 6},     "LevelSelection_Level7.png",  app::kParked,       S::Mean, 0},
    {Sprite, {&L::levelCards, 7},     "LevelSelection_Level8.png",  app::kParked,       S::Mean, 0},
    // No picture is numbered 9: the ninth card shows "Level10".
    {Sprite, {&L::levelCards, 8},     "LevelSelection_Level10.png", app::kParked,       S::Mean, 0},
    {Sprite, &L::homeSprite,          "CS_Btn_Home.png",            {61, 620},          S::Mean, 0},
};
// clang-format on

}  // namespace

// Builds the nodes first, since the animations below use the pointers that app::build fills. A
// failed startScreen ends it before any node exists.
bool Level_Selection::init() {
    if (!startScreen()) return false;
    readWindow();
    currentLevel = 1;
    pagingReady = 1;

    app::build(*this, kNodes);

    // The delay has no visible effect; it is a 1.6 s timer that touchGuardOn reads.
    selectionBackground->runAction(act::delay(kTouchGuard));
    app::slideIn(nextArrow, 1.0f, 0.5f, false, sx);
    // Card 1 pops in.
    levelCards[0]->setScale(0);
    // From scale 0 the card waits 0.2 s and grows for 0.6 s, done at 0.8 s. That is well within
    // the 1.6 s guard, so page cannot stop it half grown.
    levelCards[0]->runAction(act::sequence({act::delay(0.2f), act::scaleTo(0.6f, meanScale())}));
    app::slideIn(homeSprite, 1.0f, 0.5f, true, sx);

    store().setBool("OpenMainScreenPopup", true);
    store().flush();
    scheduleOnce("call_ad", 1.5f, [this](float dt) { call_ad(dt); });
    // The host shows its more-apps button while the carousel is showing.
    demoClass::VixPromotion_ShowHomeScreenPopup(false);
    demoClass::VixPromotion_ShowMoreButton();

    epilogue();
    return true;
}

// Counts the background's running actions, so any other action given to the background would also
// hold touches back while it runs.
bool Level_Selection::touchGuardOn() const { return selectionBackground->runningActionCount() > 0; }

// Only dims the sprite under the finger; paging and changing screen wait for the touch to end.
bool Level_Selection::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = updateTouchPoint(touch);
    if (touchGuardOn()) return false;
    if (inside(homeSprite, p))
        homeSprite->setOpacity(kPressed);
    else if (inside(nextArrow, p))
        nextArrow->setOpacity(kPressed);
    else if (inside(prevArrow, p))
        prevArrow->setOpacity(kPressed);
    return true;
}

// What happens depends on where the touch ends, not where it began. All three sprites are
// brightened again first, because the finger may have slid off the one it dimmed.
void Level_Selection::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = updateTouchPoint(touch);
    for (engine::Sprite* sprite : {homeSprite, nextArrow, prevArrow}) sprite->setOpacity(255);

    if (inside(nextArrow, p) && pagingReady == 1)
        page(+1);
    else if (inside(prevArrow, p) && pagingReady == 1)
        page(-1);

    if (inside(homeSprite, p)) goTo("Main_Screen");

    // Parked cards never contain the point: only the shown card starts its level.
    for (int k = 1; k <= app::kLevelCount; ++k)
        if (inside(levelCards[k - 1], p)) startLevel(k);
}

// step is +1 or -1. The action runs on the card about to be shown, and the range test keeps its
// index within the nine cards: going next from 8 gives currentLevel 9 and levelCards[8].
void Level_Selection::page(int step) {
    pagingReady = 2;
    // Done before the new sequence is started, which would otherwise be stopped along with the
    // rest.
    for (engine::Sprite* card : levelCards) card->stopAllActions();
    const int before = currentLevel;
    currentLevel += step;
    const bool next = step > 0;
    if (next ? (before >= 1 && before <= 8) : (before >= 2 && before <= 9)) {
        levelCards[currentLevel - 1]->runAction(act::sequence({
            act::delay(kPageDelay),
            act::call([this, next] { next ? Effects_Next() : Effects_Prev(); }),
            act::call([this] { Value_Changes(); }),
        }));
    }
}

// Sets all nine positions, not just the two that change, so exactly one card is at the centre for
// any level from 1 to 9.
void Level_Selection::showCard(int level) {
    for (int k = 1; k <= app::kLevelCount; ++k)
        levelCards[k - 1]->setPosition(
            k == level ? engine::Vec2{windowSize.width / 2, windowSize.height / 2}
                       : design(app::kParked));
}

// Both arrows are put in place before the end of the row is checked: leaving card 1 brings the
// previous arrow in, and reaching card 9 parks the next one.
void Level_Selection::Effects_Next() {
    const float arrowY = windowSize.height / 2;
    nextArrow->setPosition(kNextArrowX * sx, arrowY);
    prevArrow->setPosition(kPrevArrowX * sx, arrowY);
    playEffect(app::kClickSound);
    if (currentLevel >= 2 && currentLevel <= 9) showCard(currentLevel);
    if (currentLevel == 9) nextArrow->setPosition(design(app::kParked));
    if (currentLevel >= 9) currentLevel = 9;
}

// The mirror of Effects_Next: going from 9 to 8 brings the next arrow back, and arriving at 1
// parks the previous one.
void Level_Selection::Effects_Prev() {
    const float arrowY = windowSize.height / 2;
    playEffect(app::kClickSound);
    nextArrow->setPosition(kNextArrowX * sx, arrowY);
    prevArrow->setPosition(kPrevArrowX * sx, arrowY);
    if (currentLevel >= 1 && currentLevel <= 8) showCard(currentLevel);
    if (currentLevel <= 1) {
        prevArrow->setPosition(design(app::kParked));
        currentLevel = 1;
    }
}

void Level_Selection::Value_Changes() { pagingReady = 1; }

// Runs once, 1.5 s after init schedules it; the elapsed time is not used.
void Level_Selection::call_ad(float) { textures().removeAll(); }

// card counts from 1, as currentLevel does. levelScreenOfCard may give null, for a card without a
// level screen; then no change of screen is asked for and only the log line follows.
void Level_Selection::startLevel(int card) {
    const char* level = app::levelScreenOfCard(card);
    // Another change of screen won this frame: the card has no effect at all.
    if (level && !mayGoTo(level)) return;
    // Comes after the mayGoTo check, so a refused change neither hides the host's button nor plays
    // the click.
    demoClass::VixPromotion_HideMoreButton();
    playEffect(app::kClickSound);
    if (level) {
        goTo(level);
        return;
    }
    ENGINE_LOG_INFO("Level_Selection", "card %d: its level is not built yet; the carousel stays",
                    card);
}

// Does not look at the touch guard, so the back key also works during the first 1.6 s.
void Level_Selection::onKeyReleased(int keyCode, engine::Event*) {
    if (keyCode == engine::KeyListener::kBackKey) goTo("Main_Screen");
}
