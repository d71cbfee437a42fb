#include "app/ScreenLevel.h"

#include "app/ScreenRegistry.h"
#include "bridge/demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "menus/Level_Selection.h"

namespace app {
namespace {

constexpr const char* kLevelButton = "WV_Button_level_screen.png";
constexpr const char* kBackButton = "WV_Button_PrevView.png";

// The ClassView's back button belongs to its board and is built there.
const HomeButtonRow kHomeButtons[] = {
    {"WakeupRoom", kLevelButton, {-425, 200}, Exit::Level},
    {"BrushAndBath", kLevelButton, {-425, 210}, Exit::LevelClickForHome},
    {"BathView2", kLevelButton, {-425, 220}, Exit::LevelClickForHome},
    {"DressupView", kLevelButton, {-425, 200}, Exit::LevelClickForHome},
    {"BreakFast_View", kLevelButton, {-425, 220}, Exit::Level},
    {"BagView", kLevelButton, {-425, 220}, Exit::Level},
    {"GoToSchool", kLevelButton, {-425, 220}, Exit::Level},
    {"ClassRoomEntrance", kLevelButton, {-425, 220}, Exit::Level},
    {"LibraryView", kLevelButton, {-425, 220}, Exit::Level},
    {"Animal_Name_Book", kBackButton, {425, 180}, Exit::Book},
    {"Spelling_Book", kBackButton, {425, 220}, Exit::Book},
    {"Birds_Puzzle", kBackButton, {425, 250}, Exit::Book},
    {"PlayGround", kLevelButton, {-425, 220}, Exit::Level},
};

}  // namespace

const HomeButtonRow* homeButtonOf(std::string_view screen) {
    for (const auto& row : kHomeButtons)
        if (screen == row.screen) return &row;
    return nullptr;
}

void LevelScreen::addHomeButton() {
    const HomeButtonRow* row = homeButtonOf(screenClass());
    if (!row) return;
    homeMenu = engine::Menu::create();
    addChild(homeMenu, kHomeMenuZ);
    homeButton = addMenuButton(row->image, row->offset, kHomeButtonTag);
}

engine::ImageButton* LevelScreen::addMenuButton(const char* image, engine::Vec2 offset, int tag) {
    auto* button = engine::ImageButton::create(
        image, image, [this](engine::ImageButton* pressed) { Settings(pressed); });
    button->setPosition(design(offset));
    button->setScale(meanScale());
    button->setTag(tag);
    homeMenu->addButton(button);
    return button;
}

void LevelScreen::Settings(engine::ImageButton* pressed) {
    const HomeButtonRow* row = homeButtonOf(screenClass());
    if (!row) return;
    switch (row->exit) {
        case Exit::Level:
            levelExit(pressed, false);
            break;
        case Exit::LevelClickForHome:
            levelExit(pressed, true);
            break;
        case Exit::Book:
            bookExit(pressed);
            break;
    }
}

void LevelScreen::levelExit(engine::ImageButton* pressed, bool clickOnlyForHome) {
    const bool home = pressed && pressed->tag() == kHomeButtonTag;
    if (!clickOnlyForHome || home) playEffect(kClickSound);
    if (!home) return;
    // The move does not wait for the advertisement.
    demoClass::ShowFullScreenAd();
    engine::Director::instance().replaceScene(Level_Selection::createScene(),
                                              engine::TransitionKind::Fade, 0.1f);
}

void LevelScreen::bookExit(engine::ImageButton* pressed) {
    playEffect(kClickSound);
    if (pressed && pressed->tag() == kHomeButtonTag) showScreen("LibraryView");
}

void LevelScreen::Next_View() {
    auto* stars = engine::ParticleSystem::create("Falling_MultiColor_Star.plist");
    stars->setPosition(windowSize.width / 2, windowSize.height);
    stars->setScale(sx, sy);
    addChild(stars, 50);
    playEffect("Good_Job.mp3");
    runAction(engine::act::sequence(
        {engine::act::delay(4), engine::act::call([this] { Level_Completed(); })}));
}

void LevelScreen::Level_Completed() { engine::Director::instance().audio().stopAllEffects(); }

}  // namespace app
