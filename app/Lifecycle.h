#pragma once
// How a front door (desktop window, headless driver, JNI entry points) starts and drives the
// game. All of it runs on the main thread except `startHook`, which runs where the host loads
// the library.
#include "engine/base/Geometry.h"

namespace app {

// The start hook: logs "main", creates the application object in the single process-wide
// owner (destroying an earlier one). `nativeEnv` is the host's JNIEnv*, or null off a JVM.
void startHook(void* nativeEnv);
// Hands the context attributes to the engine, makes the view if there is none, and runs the
// start sequence (store entries, frame interval, design resolution, the splash). False if the
// start hook has not run.
bool startGame(engine::Size surfacePixels);
void enterBackground();
void enterForeground();
// Destroys the application object (library unload, end of a test).
void shutdown();

}  // namespace app
