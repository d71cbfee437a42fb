#pragma once
// The application object: one per process, made by the start hook. It has no state of its own;
// its behaviour is the four moments of the app's life.
#include "engine/base/Geometry.h"

class AppDelegate {
  public:
    // Asks the engine for RGBA 8-8-8-8, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs();
    // The start sequence: view fallback, animation-flag reset, store entries, frame interval,
    // design resolution 1024 x 768 exact fit, then the splash.
    bool applicationDidFinishLaunching(engine::Size surfacePixels);
    // Pauses all effects and music, mutes music and effects.
    void applicationDidEnterBackground();
    // Restores the volumes from `music` and `effects`, resumes effects and music.
    void applicationWillEnterForeground();
};
