#include "app/Navigation.h"

#include <string>

#include "engine/base/Log.h"

namespace app {
namespace {

std::span<const ScreenEntry> gScreens;

}  // namespace

void useScreens(std::span<const ScreenEntry> table) { gScreens = table; }

std::span<const ScreenEntry> screens() { return gScreens; }

const ScreenEntry* findEntry(std::string_view name) {
    for (const auto& entry : gScreens)
        if (name == entry.name) return &entry;
    return nullptr;
}

SceneFactory findScreen(std::string_view name) {
    const ScreenEntry* entry = findEntry(name);
    return entry ? entry->createScene : nullptr;
}

bool mayGoTo(std::string_view name) {
    return !engine::Director::instance().hasPendingScene() && findScreen(name);
}

bool goTo(std::string_view name, engine::TransitionKind transition, float duration) {
    // Two touches ending in one frame must not build two screens (each would report itself
    // and call the host): the first change asked for in a frame is the one made.
    if (engine::Director::instance().hasPendingScene()) {
        ENGINE_LOG_INFO("screens", "%s: a change of screen is already under way",
                        std::string(name).c_str());
        return false;
    }
    SceneFactory factory = findScreen(name);
    if (!factory) {
        ENGINE_LOG_INFO("screens", "%s is not built yet; staying here", std::string(name).c_str());
        return false;
    }
    engine::Director::instance().replaceScene(factory(), transition, duration);
    return true;
}

const char* levelScreenOfCard(int card) {
    if (card < 1 || card > kLevelCount) return nullptr;
    for (const auto& entry : gScreens)
        if (entry.card == card) return entry.name;
    return nullptr;
}

SceneFactory levelOfCard(int card) {
    const char* name = levelScreenOfCard(card);
    return name ? findScreen(name) : nullptr;
}

}  // namespace app
