/*
 * Handles how a level or book is left and how a level is celebrated. The table entry found by the
 * screen's class name supplies both the button's look and its exit rule. Presses arrive in
 * `Settings`, which looks the row up again and picks an exit, where the button's tag separates
 * leaving from a mere click. The celebration is independent of this and ends in `Level_Completed`
 * after a delay.
 */
#include "app/ScreenLevel.h"

#include "app/Navigation.h"
#include "bridge/demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"

namespace app {
// An entry with `Exit::None`, the default, gives null just as an unknown name does. The result
// points into the installed table, which must outlive its use.
const HomeButtonRow* homeButtonOf(std::string_view screen) {
    const ScreenEntry* entry = findEntry(screen);
    return entry && entry->homeButton.exit != Exit::None ? &entry->homeButton : nullptr;
}

// Without a row `homeMenu` stays null, and `addMenuButton` must then not be called.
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
    // With sx 2 and sy 1, an offset of (-400, 300) becomes (-800, 300) and the scale 1.5, so the
    // window must have been read before.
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
        case Exit::None:
            break;
    }
}

// A null `pressed` counts as a button other than home. Such a button clicks and stays when
// `clickOnlyForHome` is false, and is silent when it is true.
void LevelScreen::levelExit(engine::ImageButton* pressed, bool clickOnlyForHome) {
    const bool home = pressed && pressed->tag() == kHomeButtonTag;
    // Another change of screen won this frame: this press has no effect at all.
    if (home && !mayGoTo("Level_Selection")) return;
    if (!clickOnlyForHome || home) playEffect(kClickSound);
    if (!home) return;
    // The move does not wait for the advertisement.
    demoClass::ShowFullScreenAd();
    goTo("Level_Selection", engine::TransitionKind::Fade, 0.1f);
}

void LevelScreen::bookExit(engine::ImageButton* pressed) {
    const bool back = pressed && pressed->tag() == kHomeButtonTag;
    if (back && !mayGoTo("LibraryView")) return;
    // Other buttons click here even while a change of screen is pending, since only the back
    // button is checked above.
    playEffect(kClickSound);
    if (back) goTo("LibraryView");
}

void LevelScreen::Next_View() {
    auto* stars = engine::ParticleSystem::create("Falling_MultiColor_Star.plist");
    stars->setPosition(windowSize.width / 2, windowSize.height);
    stars->setScale(sx, sy);
    addChild(stars, 50);
    playEffect("Good_Job.mp3");
    // `Level_Completed` is virtual, so a screen's override runs here; the base version cuts any
    // effect still sounding after the 4 s.
    runAction(engine::act::sequence(
        {engine::act::delay(4), engine::act::call([this] { Level_Completed(); })}));
}

void LevelScreen::Level_Completed() { stopAllEffects(); }

}  // namespace app
