/*
 * Ties screen names to the functions that create them, and carousel cards to screen names. A card
 * is resolved in two steps, number to name and then name to factory, and the second can fail
 * alone: card 2 yields "BrushAndBath", but `levelOfCard(2)` is null because `kScreens` has no such
 * entry.
 */
#include "app/ScreenRegistry.h"

#include <string>

#include "app/SplashScreen.h"
#include "engine/base/Log.h"
#include "levels/home/WakeupRoom.h"
#include "menus/Level_Selection.h"
#include "menus/Main_Screen.h"

namespace app {
namespace {

const ScreenEntry kScreens[] = {
    {"SplashScreen", &SplashScreen::createScene},
    {"Main_Screen", &Main_Screen::createScene},
    {"Level_Selection", &Level_Selection::createScene},
    {"WakeupRoom", &WakeupRoom::createScene},
};

// Card k starts level k.
const char* const kLevelScreens[kLevelCount] = {
    "WakeupRoom", "BrushAndBath", "BathView2",   "DressupView", "BreakFast_View",
    "BagView",    "GoToSchool",   "LibraryView", "PlayGround",
};

}  // namespace

std::span<const ScreenEntry> screens() { return kScreens; }

SceneFactory findScreen(std::string_view name) {
    // The comparison is by text, so the spelling must match exactly, case included.
    for (const auto& entry : kScreens)
        if (name == entry.name) return entry.createScene;
    return nullptr;
}

bool showScreen(std::string_view name, engine::TransitionKind transition, float duration) {
    SceneFactory factory = findScreen(name);
    // Tested before `factory()` is called, so an unknown name leaves the running scene untouched.
    if (!factory) {
        ENGINE_LOG_INFO("screens", "%s is not built yet; staying here", std::string(name).c_str());
        return false;
    }
    engine::Director::instance().replaceScene(factory(), transition, duration);
    return true;
}

const char* levelScreenOfCard(int card) {
    // Cards count from 1 and the array from 0: card 9 reads index 8, while 0 and 10 give null.
    return card >= 1 && card <= kLevelCount ? kLevelScreens[card - 1] : nullptr;
}

SceneFactory levelOfCard(int card) {
    const char* name = levelScreenOfCard(card);
    return name ? findScreen(name) : nullptr;
}

}  // namespace app
