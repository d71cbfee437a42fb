/*
 * Builds the opening scene: createScene wraps one layer in a scene, and init puts the picture in
 * it and starts a one-shot timer whose callback opens the main screen. The timer is set even when
 * the picture cannot be had, so the game still moves on.
 */
#include "app/SplashScreen.h"

#include "app/Navigation.h"
#include "bridge/demoClass.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

engine::Scene* SplashScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (SplashScreen* layer = create()) scene->addChild(layer);
    return scene;
}

SplashScreen* SplashScreen::create() { return engine::makeAutoreleased<SplashScreen>(); }

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    demoClass::VixPromotion_HideMoreButton();

    engine::Size window = engine::Director::instance().windowSize();
    engine::Sprite* splash = engine::Sprite::create("Splash.png");
    if (splash) {
        splash->setPosition(window.width / 2, window.height / 2);
        // Fills the window whatever its orientation.
        float across = window.width < window.height ? 768 : 1024;
        // A 2048 x 1536 window is scaled by 2 and 2; a square one divides both sides by 1024.
        float down = window.width > window.height ? 768 : 1024;
        splash->setScale(window.width / across, window.height / down);
        addChild(splash, 0);
    }
    scheduleOnce("RunMyScene", 0.5f, [this](float dt) { RunMyScene(dt); });
    return true;
}

void SplashScreen::RunMyScene(float) { app::goTo("Main_Screen"); }
