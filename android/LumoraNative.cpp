// The JNI entry points through which a host drives the library: native static methods of
// org.lumora.lib.LumoraNative (android/java/org/lumora/lib/LumoraNative.java). `start`, `frame`
// and `shutdown` run on the host's game thread, which becomes the engine's main thread at
// `start`. Input may come from another thread (the host's UI thread): it is handed to the game
// thread and arrives at the start of its next frame. Pause and resume (background and
// foreground) act at once on the calling thread, under the game lock, since a host stops
// frames in the background. The game thread holds that lock for each start, frame and shutdown.
#include <jni.h>

#include <string>
#include <vector>

#include "android/HostFrame.h"
#include "android/HostSeed.h"
#include "android/HostServices.h"
#include "app/Lifecycle.h"
#include "bridge/HostCall.h"
#include "bridge/HostCallbacks.h"
#include "engine/core/Director.h"
#include "engine/core/Platform.h"
#include "engine/jni/Jni.h"
#include "screens/Screens.h"

namespace {

bool g_hookRan = false;  // the start hook ran for the current application object
bool g_started = false;  // the start sequence ran for it

// Pages (the privacy policy) are the host's to show: the address goes to
// org.lumora.lib.LumoraBrowser.openPage(String) as plain data and nothing here acts on it.
void openInHost(const std::string& address) {
    bridge::callHost("org/lumora/lib/LumoraBrowser", "openPage", "(Ljava/lang/String;)V",
                     [&](JNIEnv* env, jclass cls, jmethodID id) {
                         engine::jni::LocalRef page(env, engine::jni::newString(env, address));
                         if (page.get()) env->CallStaticVoidMethod(cls, id, page.get());
                     });
}

// Touches from parallel arrays of ids and surface-pixel coordinates (origin top left).
void deliverTouches(JNIEnv* env, engine::TouchPhase phase, jintArray ids, jfloatArray xs,
                    jfloatArray ys) {
    if (!ids || !xs || !ys) return;
    jsize n = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) < n || env->GetArrayLength(ys) < n || n == 0) return;
    std::vector<jint> id(n);
    std::vector<jfloat> x(n), y(n);
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    if (engine::jni::clearException(env)) return;
    bridge::runOnMainThread([phase, id = std::move(id), x = std::move(x), y = std::move(y)] {
        auto& director = engine::Director::instance();
        std::vector<engine::TouchPoint> points;
        points.reserve(id.size());
        for (size_t i = 0; i < id.size(); ++i)
            points.push_back({static_cast<int>(id[i]), director.surfaceToView({x[i], y[i]})});
        director.touches(phase, points);
    });
}

}  // namespace

extern "C" {

// The host loads the library: remember the VM and run the start hook on the loading thread.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::jni::setJavaVM(vm);
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    screens::install();
    app::startHook(env);
    g_hookRan = true;
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    bridge::GameLock lock;
    host::framesEnd();
    app::shutdown();
    engine::jni::setJavaVM(nullptr);
}

// Where the game's images, sounds and particle files are (the unpacked assets); without it
// they come from the host's org.lumora.lib.LumoraAssets.
JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_setAssetRoot(JNIEnv* env, jclass,
                                                                     jstring directory) {
    host::useAssetFolder(engine::jni::toUtf8(env, directory));
}

// Fixes the game's random source for the starts after it (else each start seeds from entropy).
JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_setSeed(JNIEnv*, jclass, jint seed) {
    host::fixSeed(static_cast<uint32_t>(seed));
}

// The drawing surface exists: the host's store, sound and assets back the engine's, then the
// start sequence.
// A surface made again later (the host recreates it on resume) only changes the surface size;
// after `shutdown` this is a fresh start of the application (the start hook runs again).
JNIEXPORT jboolean JNICALL Java_org_lumora_lib_LumoraNative_start(JNIEnv* env, jclass, jint width,
                                                                  jint height) {
    bridge::GameLock lock;
    engine::Size surface{static_cast<float>(width), static_cast<float>(height)};
    if (g_started) {
        engine::Director::instance().setSurfaceSize(surface);
        return JNI_TRUE;
    }
    host::seedForStart();
    if (!g_hookRan) {
        screens::install();
        app::startHook(env);
        g_hookRan = true;
    }
    if (!host::connectServices()) return JNI_FALSE;
    engine::setUrlOpener(openInHost);
    g_started = app::startGame(surface);
    if (g_started) host::framesBegin();
    return g_started ? JNI_TRUE : JNI_FALSE;
}

// One frame of `dt` seconds; input from host threads arrives first. `drawFrame` (HostFrame.cpp)
// then draws it into the host's buffer.
JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_frame(JNIEnv*, jclass, jfloat dt) {
    bridge::GameLock lock;
    bridge::applyHostRequests();
    engine::Director::instance().stepFrame(dt);
    bridge::publishSceneRunning();
}

JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_touchesBegan(JNIEnv* env, jclass,
                                                                     jintArray ids, jfloatArray xs,
                                                                     jfloatArray ys) {
    deliverTouches(env, engine::TouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_touchesMoved(JNIEnv* env, jclass,
                                                                     jintArray ids, jfloatArray xs,
                                                                     jfloatArray ys) {
    deliverTouches(env, engine::TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_touchesEnded(JNIEnv* env, jclass,
                                                                     jintArray ids, jfloatArray xs,
                                                                     jfloatArray ys) {
    deliverTouches(env, engine::TouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_touchesCancelled(JNIEnv* env, jclass,
                                                                         jintArray ids,
                                                                         jfloatArray xs,
                                                                         jfloatArray ys) {
    deliverTouches(env, engine::TouchPhase::Cancelled, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_keyReleased(JNIEnv*, jclass, jint code) {
    bridge::runOnMainThread([code] { engine::Director::instance().keyReleased(code); });
}

JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_pause(JNIEnv*, jclass) {
    bridge::runNow(app::enterBackground);
}

JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_resume(JNIEnv*, jclass) {
    bridge::runNow(app::enterForeground);
}

// The application ends (the activity is destroyed); a later `start` begins a new one.
JNIEXPORT void JNICALL Java_org_lumora_lib_LumoraNative_shutdown(JNIEnv*, jclass) {
    bridge::GameLock lock;
    host::framesEnd();
    app::shutdown();
    engine::setUrlOpener({});
    g_hookRan = false;
    g_started = false;
}

}  // extern "C"
