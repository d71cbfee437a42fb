/*
 * Brings a screen to life around its own nodes and feeds it input. The steps before the nodes set
 * the window size and the scale factors that positions are computed from, and `epilogue` comes
 * last to attach the listeners. From then on the base touch handlers leave the latest point in
 * `touchPoint`, in layer coordinates, for hit tests to read. Input is locked and unlocked through
 * the listeners' enabled flags, partly by timers scheduled on this layer. The static helpers keep
 * no state and pass on to the Director's services or to navigation.
 */
#include "app/Screen.h"

#include <string>

#include "app/Navigation.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"

namespace app {

using engine::Director;

// The base layer goes first, so a screen that fails there is neither reported nor announced to the
// host.
bool ScreenLayer::startScreen() {
    if (!engine::Layer::init()) return false;
    GoogleAnalytics::sendScreen(std::string("mapleday : ") + screenClass());
    demoClass::VixPromotion_ShowHomeScreenPopup(false);
    demoClass::VixPromotion_HideMoreButton();
    return true;
}

void ScreenLayer::readWindow() {
    windowSize = Director::instance().windowSize();
    // The design canvas is 1024 x 768 and each axis scales alone: a 2048 x 768 window gives sx 2,
    // sy 1 and a mean scale of 1.5.
    sx = windowSize.width / 1024;
    sy = windowSize.height / 768;
    // Cuts off whatever is playing at this point, so a screen's opening sound has to start after
    // the prologue.
    stopAllEffects();
}

void ScreenLayer::epilogue() {
    auto& events = Director::instance().events();

    keyListener = engine::KeyListener::create();
    keyListener->released = [this](int keyCode, engine::Event* event) {
        onKeyReleased(keyCode, event);
    };
    events.addWithSceneGraphPriority(keyListener, this);
    // Works only once `keyListener` is set. The timer below switches the key on after a second
    // even if the screen called `DisableKeyBack` again meanwhile.
    DisableKeyBack();
    scheduleOnce("EnabledKeyBack", 1.0f, [this](float) { EnabledKeyBack(); });

    touchListener = engine::SingleTouchListener::create();
    // The handlers are virtual, so a screen's overrides are reached from here without registering
    // anything themselves.
    touchListener->began = [this](engine::Touch* t, engine::Event* e) {
        return onTouchesBegan(t, e);
    };
    touchListener->moved = [this](engine::Touch* t, engine::Event* e) { onTouchesMoved(t, e); };
    touchListener->ended = [this](engine::Touch* t, engine::Event* e) { onTouchesEnded(t, e); };
    touchListener->cancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchesCancelled(t, e);
    };
    events.addWithSceneGraphPriority(touchListener, this);
    events.setEnabled(true);

    scheduleOnce("Start_Vocal", 1.0f, [this](float dt) { Start_Vocal(dt); });
}

// An override that bypasses the base handlers has to call this itself, or `touchPoint` keeps the
// previous place.
engine::Vec2 ScreenLayer::updateTouchPoint(engine::Touch* touch) {
    touchPoint = toNodeSpace(Director::instance().viewToWorld(touch->locationInView()));
    return touchPoint;
}

bool ScreenLayer::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
    return true;
}

void ScreenLayer::onTouchesMoved(engine::Touch* touch, engine::Event*) { updateTouchPoint(touch); }

void ScreenLayer::onTouchesEnded(engine::Touch* touch, engine::Event*) { updateTouchPoint(touch); }

void ScreenLayer::onTouchesCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchesEnded(touch, event);
}

void ScreenLayer::onKeyReleased(int, engine::Event*) {}

// Before `epilogue` there is no listener and the call does nothing.
void ScreenLayer::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void ScreenLayer::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

// The last call decides, even with a shorter delay: `TouchMethod(3)` and, one second later,
// `TouchMethod(0.5f)` give touches back 1.5 s after the first call.
void ScreenLayer::TouchMethod(float delay) {
    DisableTouch();
    // Scheduling under the same key replaces the pending re-enable.
    scheduleOnce("EnableTouch", delay, [this](float) { EnableTouch(); });
}

void ScreenLayer::EnabledKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

void ScreenLayer::DisableKeyBack() {
    if (keyListener) keyListener->setEnabled(false);
}

void ScreenLayer::Start_Vocal(float) { playEffect(""); }

engine::Director& ScreenLayer::director() { return Director::instance(); }
engine::Audio& ScreenLayer::audio() { return Director::instance().audio(); }
engine::KeyValueStore& ScreenLayer::store() { return Director::instance().store(); }
engine::TextureCache& ScreenLayer::textures() { return Director::instance().textures(); }

int ScreenLayer::playEffect(const std::string& file) {
    return audio().playEffect(file, false, 1, 0, 1);
}
int ScreenLayer::playLoopedEffect(const std::string& file) {
    return audio().playEffect(file, true, 1, 0, 1);
}
void ScreenLayer::stopAllEffects() { audio().stopAllEffects(); }

bool ScreenLayer::goTo(std::string_view screen, engine::TransitionKind transition, float duration) {
    return app::goTo(screen, transition, duration);
}

bool ScreenLayer::mayGoTo(std::string_view screen) { return app::mayGoTo(screen); }

bool ScreenLayer::inside(const engine::Node* node, engine::Vec2 p) {
    return node->boundingBox().containsPoint(p);
}

bool ScreenLayer::overlap(const engine::Node* a, const engine::Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

void ScreenLayer::update(float) {}

}  // namespace app
