#pragma once
// The application object: one per process, made by the start hook. It has no state of its own;
// its behaviour is the four moments of the app's life.
#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {
class KeyValueStore;
}

class AppDelegate {
  public:
    // Asks the engine for RGBA 8-8-8-8, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs();
    // The start sequence: view fallback, animation-flag reset, store entries, frame interval,
    // design resolution 1024 x 768 exact fit, then the splash. Returns true.
    bool applicationDidFinishLaunching(engine::Size surfacePixels);
    // Pauses the engine and all effects; effects and music volumes to 0.
    void applicationDidEnterBackground();
    // Resumes the engine and all effects; music volume 1 if `music` is 1, effects volume 1 if
    // `effects` is 1.
    void applicationWillEnterForeground();
};

namespace app {
// Clears the flag "SpineDataFlag_<name>" for each name stored under "1000", "1001", ... up to
// "SpineResetData" (read again before each pass), then flushes once. Only the numbers that have
// an entry are visited, so the work follows the store's size, not the bound; a number without a
// name clears the bare "SpineDataFlag_". `first` is 1000 except in tests.
void resetAnimationFlags(engine::KeyValueStore& store, int64_t first = 1000);
}  // namespace app
