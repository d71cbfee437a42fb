#include "app/AppDelegate.h"

#include <string>

#include "app/Globals.h"
#include "app/SplashScreen.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace app {
void resetAnimationFlags(engine::KeyValueStore& store, int64_t first) {
    if (store.getInt("SpineResetData") < first) return;
    for (int64_t n = first; n <= store.getInt("SpineResetData"); ++n) {
        store.setBool("SpineDataFlag_" + store.getString(std::to_string(n)), false);
        store.flush();
    }
}
}  // namespace app

void AppDelegate::initGLContextAttrs() {
    engine::Director::instance().setContextAttributes({.red = 8,
                                                       .green = 8,
                                                       .blue = 8,
                                                       .alpha = 8,
                                                       .depth = 24,
                                                       .stencil = 8,
                                                       .multisampling = 0});
}

bool AppDelegate::applicationDidFinishLaunching(engine::Size surfacePixels) {
    auto& director = engine::Director::instance();
    // The host normally makes the view before the start; this is the fallback.
    if (!director.hasView()) director.createView("AndroidSampleProject", surfacePixels);

    auto& store = director.store();
    app::resetAnimationFlags(store);
    store.setInt("SpineIndex", 1);
    store.flush();
    store.setBool("IsAppOpenFirsTime_Spine", false);
    store.flush();
    store.setInt("SpineResetData", 1000);
    store.flush();
    store.setFloat("AdScaleRatio", 1.0f);
    store.flush();
    store.setFloat("Scale_Ratio", 1.0f);
    store.flush();
    store.setBool("Ad_Gravity_Bottom", false);
    store.flush();

    director.setStatsShown(false);
    director.setFrameInterval(1.0 / 60);
    director.setDesignResolution({1024, 768});
    director.runWithScene(SplashScreen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    auto& director = engine::Director::instance();
    director.pause();
    director.audio().pauseAllEffects();
    director.audio().setEffectsVolume(0);
    director.audio().setMusicVolume(0);
}

void AppDelegate::applicationWillEnterForeground() {
    auto& director = engine::Director::instance();
    director.resume();
    director.audio().resumeAllEffects();
    if (music == 1) director.audio().setMusicVolume(1);
    if (effects == 1) director.audio().setEffectsVolume(1);
}
