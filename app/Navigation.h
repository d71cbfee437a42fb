#pragma once
// Moving between screens, by screen name. The table of screens is handed in from above (the
// registry that lists every screen class), so nothing here knows the screens themselves.
//
//   app::goTo("Level_Selection", engine::TransitionKind::Fade, 0.1f);
#include <span>
#include <string_view>

#include "engine/core/Director.h"

namespace engine {
class Scene;
}

namespace app {

using SceneFactory = engine::Scene* (*)();

// What the home or back button of a level, the classroom entrance or a book does.
enum class Exit {
    None,   // no home button of this kind
    Level,  // click, then for tag 5000 the advertisement and a 0.1 s fade to the carousel
    LevelClickForHome,  // the same, but the click sounds only for tag 5000
    Book,               // click, then for tag 5000 the library room at once, no advertisement
};

struct HomeButtonRow {
    const char* image = nullptr;
    engine::Vec2 offset;  // from the window centre, design units
    Exit exit = Exit::None;
};

struct ScreenEntry {
    const char* name;
    SceneFactory createScene;
    int card = 0;  // the carousel card (1..9) that starts it; 0 for none
    HomeButtonRow homeButton = {};
};

constexpr int kLevelCount = 9;

// The screens the game has; installed once by the front door before the game starts.
void useScreens(std::span<const ScreenEntry> table);
std::span<const ScreenEntry> screens();
const ScreenEntry* findEntry(std::string_view name);
// Null when no screen of that class is built.
SceneFactory findScreen(std::string_view name);

// Whether `goTo` would change to that screen now: its class is built and no other change of
// screen was asked for in this frame. A press that leads to another screen asks first, so the
// press that loses plays, shows and sends nothing.
bool mayGoTo(std::string_view name);

// Replaces the running scene with a new screen of that class. When the class is not built yet,
// or another change of screen was asked for in this frame, nothing changes, a line is logged and
// false is returned.
bool goTo(std::string_view name, engine::TransitionKind transition = engine::TransitionKind::None,
          float duration = 0);

// The screen class card k (1..9) starts, or null when no such level is built.
const char* levelScreenOfCard(int card);
SceneFactory levelOfCard(int card);

}  // namespace app
