/*
 * Holds the application object and carries it through start, background, foreground and shutdown.
 * `startHook` fills the one owner, the other functions act through it, and `shutdown` empties it.
 * `startHook` has to come first: until then `startGame` returns false and the background and
 * foreground calls do nothing.
 */
#include "app/Lifecycle.h"

#include <jni.h>

#include <memory>

#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "bridge/HostCallbacks.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/jni/Jni.h"

namespace app {
namespace {
// The single process-wide owner of the application object.
std::unique_ptr<AppDelegate>& application() {
    static std::unique_ptr<AppDelegate> owner;
    return owner;
}
}  // namespace

void startHook(void* nativeEnv) {
    ENGINE_LOG_DEBUG("main", "start hook");
    if (nativeEnv) {
        JavaVM* vm = nullptr;
        if (static_cast<JNIEnv*>(nativeEnv)->GetJavaVM(&vm) == JNI_OK) engine::jni::setJavaVM(vm);
    }
    // The earlier application is destroyed before the globals are reset, so nothing its destructor
    // writes can survive into the new one, and two applications never exist at once.
    application().reset();
    resetGlobals();  // a new application starts from the initial values
    application() = std::make_unique<AppDelegate>();
    engine::trace("start");
}

bool startGame(engine::Size surfacePixels) {
    if (!application()) return false;
    bridge::setMainThread();
    application()->initGLContextAttrs();
    bool started = application()->applicationDidFinishLaunching(surfacePixels);
    // Published on a failed launch too.
    bridge::publishSceneRunning();
    return started;
}

void enterBackground() {
    if (application()) application()->applicationDidEnterBackground();
}

void enterForeground() {
    if (application()) application()->applicationWillEnterForeground();
}

void shutdown() {
    application().reset();
    engine::Director::instance().reset();
    bridge::publishSceneRunning();
}

}  // namespace app
