#pragma once
// Every screen class that exists, by name, and the levels the carousel's cards start. The
// headless driver's tour and monkey walk this list; a level added to the game adds its row.
#include <span>
#include <string_view>

#include "engine/core/Director.h"

namespace engine {
class Scene;
}

namespace app {

using SceneFactory = engine::Scene* (*)();

struct ScreenEntry {
    const char* name;
    SceneFactory createScene;
};

std::span<const ScreenEntry> screens();
// Null when no screen of that class is built.
SceneFactory findScreen(std::string_view name);

// Replaces the running scene with a new screen of that class. When the class is not built yet
// nothing changes, a line is logged and false is returned.
bool showScreen(std::string_view name,
                engine::TransitionKind transition = engine::TransitionKind::None,
                float duration = 0);

constexpr int kLevelCount = 9;
// The screen class card k (1..9) starts, or null outside 1..9.
const char* levelScreenOfCard(int card);
// Its factory, or null when that level is not built yet.
SceneFactory levelOfCard(int card);

}  // namespace app
