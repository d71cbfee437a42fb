// Looks inside the libmapleday.so a JVM loaded, for the harness: host-state variables, shared
// globals, director state, demoClass operations, host traces and delivered input. Linked against
// libmapleday.so itself, so it sees the very variables the host's callbacks fill.
#include <jni.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/Globals.h"
#include "bridge/HostCallbacks.h"
#include "bridge/HostState.h"
#include "bridge/demoClass.h"
#include "engine/assets/AssetSource.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/core/Listeners.h"
#include "engine/core/Platform.h"
#include "engine/jni/Jni.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "include/mapleday/host.h"

namespace {

std::mutex g_mutex;  // host traces may come from host threads
// Filled by the sink that traceHost installs and emptied by hostTraces, both under g_mutex. Each
// entry is the JSON text of one trace's fields.
std::vector<std::string> g_hostTraces;
// Filled by the listeners that recordInput registers and emptied by input. Neither side takes
// g_mutex, so input has to be called when no event is being delivered.
std::vector<std::string> g_input;

// Looks the name up in the table of host variables and globals first, then among the director's
// own values. It takes no lock itself: the caller holds the GameLock, because the director can
// change under a host thread.
nlohmann::json valueOf(const std::string& name) {
    auto& d = engine::Director::instance();
    // Built once, on the first call. The entries are functions rather than values, so each lookup
    // reads the variable as it is at that moment.
    static const std::map<std::string, std::function<nlohmann::json()>> values = {
        {"isMoreAppShowFromService", [] { return isMoreAppShowFromService.load(); }},
        {"isshowFullAdAtLevelScreenFromService",
         [] { return isshowFullAdAtLevelScreenFromService.load(); }},
        {"FullAdClosed", [] { return FullAdClosed.load(); }},
        {"MoreAppPath", [] { return MoreAppPath.get(); }},
        {"MoreAppImgPath", [] { return MoreAppImgPath.get(); }},
        {"MoreAppImgUrl", [] { return MoreAppImgUrl.get(); }},
        {"MoreAppBTNImgPath", [] { return MoreAppBTNImgPath.get(); }},
        {"MoreAppBTNImgUrl", [] { return MoreAppBTNImgUrl.get(); }},
        {"MoreAppExtras", [] { return MoreAppExtras.get(); }},
        {"MoreInterstitialDisplayRate", [] { return MoreInterstitialDisplayRate.load(); }},
        {"MoreInterstitialRefreshRate", [] { return MoreInterstitialRefreshRate.load(); }},
        {"MoreBTNRefreshRate", [] { return MoreBTNRefreshRate.load(); }},
        {"ScalePixels", [] { return ScalePixels.load(); }},
        {"IsScaleWithAnimation", [] { return IsScaleWithAnimation.load(); }},
        {"music", [] { return music; }},
        {"effects", [] { return effects; }},
    };
    if (auto it = values.find(name); it != values.end()) return it->second();
    // Gives JSON null both when no scene is running and when the running scene has no screen
    // layer.
    if (name == "scene") {
        engine::Scene* scene = d.runningScene();
        engine::Layer* layer = scene ? scene->screenLayer() : nullptr;
        return layer ? nlohmann::json(layer->screenClass()) : nlohmann::json();
    }
    if (name == "paused") return d.isPaused();
    if (name == "effectsVolume") return d.audio().effectsVolume();
    if (name == "musicVolume") return d.audio().musicVolume();
    if (name == "frames") return d.frameCount();
    // The braces make a JSON array, so a window of 1024 by 768 reads as a pair with the width
    // first.
    if (name == "window") return {d.windowSize().width, d.windowSize().height};
    // An unknown name comes back as an ordinary JSON string, not as an error, so a misspelt name
    // shows up in the text the harness compares.
    return "no such value: " + name;
}

// An empty list gives an array of length zero, not null, so the Java side can loop over the result
// without a check.
jobjectArray toJava(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The array keeps its own reference to each string once it is stored, so the local
        // reference is needed for one pass of the loop only.
        engine::jni::LocalRef s(env, engine::jni::newString(env, lines[i]));
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s.get());
    }
    env->DeleteLocalRef(stringClass);
    return out;
}

// Puts one event on one line: the phase, then id, x and y for each touch in view coordinates.
// Touches 1 at (300, 384) and 2 at (700, 384) that moved give "moved 1 300.0 384.0 2 700.0 384.0".
std::string describe(const char* phase, const std::vector<engine::Touch*>& touches) {
    std::string line = phase;
    char buffer[64];
    for (engine::Touch* t : touches) {
        // The buffer holds one touch at a time, so the number of touches does not matter; snprintf
        // would cut an overlong piece instead of writing past the 64 bytes.
        std::snprintf(buffer, sizeof buffer, " %d %.1f %.1f", t->id(), t->locationInView().x,
                      t->locationInView().y);
        line += buffer;
    }
    return line;
}

}  // namespace

extern "C" {

// The result is JSON text, so a string value arrives with its quotes and escapes, and a missing
// scene arrives as the word null.
JNIEXPORT jstring JNICALL Java_mapleday_harness_Probe_value(JNIEnv* env, jclass, jstring name) {
    bridge::GameLock lock;  // host threads may be changing the director (pause, mute)
    return engine::jni::newString(env, valueOf(engine::jni::toUtf8(env, name)).dump());
}

// Runs one operation by name. Only GetSoundDuration gives a result of its own; the others return
// 0, and an unknown name returns -1 without calling anything. An operation that takes no flag or
// text ignores what was passed.
JNIEXPORT jfloat JNICALL Java_mapleday_harness_Probe_demo(JNIEnv* env, jclass, jstring operation,
                                                          jboolean flag, jstring text) {
    // The comma operator calls the function, drops whatever it returns and yields 0, which lets
    // operations of different shapes share one signature.
    static const std::map<std::string, std::function<float(bool, const std::string&)>> ops = {
        {"getInstance", [](bool, auto&) { return demoClass::getInstance(), 0.f; }},
        {"VixPromotion_ShowMoreButton",
         [](bool, auto&) { return demoClass::VixPromotion_ShowMoreButton(), 0.f; }},
        {"VixPromotion_HideMoreButton",
         [](bool, auto&) { return demoClass::VixPromotion_HideMoreButton(), 0.f; }},
        {"VixPromotion_ShowHomeScreenPopup",
         [](bool f, auto&) { return demoClass::VixPromotion_ShowHomeScreenPopup(f), 0.f; }},
        {"ShowFullScreenAd", [](bool, auto&) { return demoClass::ShowFullScreenAd(), 0.f; }},
        {"GetSoundDuration",
         [](bool, const std::string& t) { return demoClass::GetSoundDuration(t); }},
        {"rateThisApp", [](bool, auto&) { return demoClass::rateThisApp(), 0.f; }},
        {"MoreAppBTNOnClickListener",
         [](bool f, auto&) { return demoClass::MoreAppBTNOnClickListener(f), 0.f; }},
        {"Show_Banner", [](bool, auto&) { return demoClass::Show_Banner(), 0.f; }},
        {"Hide_Banner", [](bool, auto&) { return demoClass::Hide_Banner(), 0.f; }},
        {"setMultiTouchOn", [](bool f, auto&) { return demoClass::setMultiTouchOn(f), 0.f; }},
    };
    auto it = ops.find(engine::jni::toUtf8(env, operation));
    if (it == ops.end()) return -1;
    return it->second(flag == JNI_TRUE, engine::jni::toUtf8(env, text));
}

// Runs a demoClass operation on a new native thread, which the JVM has never seen: the call
// must attach it. Returns whether the thread was detached before the call and attached after.
JNIEXPORT jboolean JNICALL Java_mapleday_harness_Probe_demoOnNativeThread(JNIEnv* env, jclass,
                                                                          jstring operation) {
    // Converted here because env and the string reference belong to the calling thread and must
    // not be used on the new one.
    std::string op = engine::jni::toUtf8(env, operation);
    // Unlike a JNIEnv, the JavaVM pointer may be shared between threads, so the new thread can use
    // it to ask about itself.
    JavaVM* vm = engine::jni::javaVM();
    bool detachedBefore = false, attachedAfter = false;
    // The thread is joined at once, so the locals it captures by reference outlive it, and both
    // flags are read only after it has finished.
    std::thread([&] {
        void* e = nullptr;
        // GetEnv only reports the state and never attaches, so asking first does not spoil what is
        // being measured.
        detachedBefore = vm->GetEnv(&e, JNI_VERSION_1_6) == JNI_EDETACHED;
        // Just these two names do anything. With another one the thread stays detached and the
        // result is false.
        if (op == "VixPromotion_HideMoreButton") demoClass::VixPromotion_HideMoreButton();
        if (op == "ShowFullScreenAd") demoClass::ShowFullScreenAd();
        attachedAfter = vm->GetEnv(&e, JNI_VERSION_1_6) == JNI_OK;
    }).join();
    return detachedBefore && attachedAfter ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_mapleday_harness_Probe_traceHost(JNIEnv*, jclass) {
    engine::setTraceSink([](std::string_view event, const nlohmann::json& fields) {
        // Other events are dropped before the lock is taken, so they never wait for it.
        if (event != "host") return;
        std::lock_guard lock(g_mutex);
        // Stored as text because the fields are only lent to the sink for the length of the call.
        g_hostTraces.push_back(fields.dump());
    });
}

JNIEXPORT jobjectArray JNICALL Java_mapleday_harness_Probe_hostTraces(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        // The swap empties the shared list, so each trace is handed out once. The strings for Java
        // are made after the lock is released, and a host thread that is tracing waits only for
        // the swap.
        std::lock_guard lock(g_mutex);
        lines.swap(g_hostTraces);
    }
    return toJava(env, lines);
}

// Every call creates and registers a fresh pair of listeners, so call it once per director set-up,
// or each event would be recorded twice.
JNIEXPORT void JNICALL Java_mapleday_harness_Probe_recordInput(JNIEnv*, jclass) {
    auto& events = engine::Director::instance().events();
    auto* touches = engine::MultiTouchListener::create();
    // Makes one handler per phase. The phase is captured as a bare pointer, which stays valid
    // because the callers below pass string literals.
    auto record = [](const char* phase) {
        return [phase](const std::vector<engine::Touch*>& t, engine::Event*) {
            g_input.push_back(describe(phase, t));
        };
    };
    touches->began = record("began");
    touches->moved = record("moved");
    touches->ended = record("ended");
    touches->cancelled = record("cancelled");
    events.addWithFixedPriority(touches, -100);
    auto* keys = engine::KeyListener::create();
    // Only the release is recorded, so pressing and letting go of a key leaves one line.
    keys->released = [](int code, engine::Event*) {
        g_input.push_back("key " + std::to_string(code));
    };
    events.addWithFixedPriority(keys, -100);
}

JNIEXPORT jobjectArray JNICALL Java_mapleday_harness_Probe_input(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    // Taking the list also clears it: a second call returns just the events that came after the
    // first.
    lines.swap(g_input);
    return toJava(env, lines);
}

// The game's store, read and written as game code does: type is "bool", "int", "float" or
// "string"; the read value comes back as JSON (the default when missing or of another type).
JNIEXPORT jstring JNICALL Java_mapleday_harness_Probe_storeGet(JNIEnv* env, jclass, jstring key,
                                                               jstring type) {
    auto& store = engine::Director::instance().store();
    std::string k = engine::jni::toUtf8(env, key), t = engine::jni::toUtf8(env, type);
    // Stays null when the type is none of the four, and the caller then gets the text null.
    nlohmann::json v;
    // The fallbacks differ from false, 0 and the empty string, so a missing key can be told apart
    // from one stored with such a value.
    if (t == "bool") v = store.getBool(k, true);
    if (t == "int") v = store.getInt(k, -1);
    if (t == "float") v = store.getFloat(k, -1.5f);
    if (t == "string") v = store.getString(k, "none");
    return engine::jni::newString(env, v.dump());
}

JNIEXPORT void JNICALL Java_mapleday_harness_Probe_storeSet(JNIEnv* env, jclass, jstring key,
                                                            jstring type, jstring value) {
    auto& store = engine::Director::instance().store();
    std::string k = engine::jni::toUtf8(env, key), t = engine::jni::toUtf8(env, type);
    std::string v = engine::jni::toUtf8(env, value);
    // Only the exact text "true" stores true; "TRUE" or "1" stores false.
    if (t == "bool") store.setBool(k, v == "true");
    // The text must start with a number for "int" and "float", since stoi and stof throw when they
    // find none.
    if (t == "int") store.setInt(k, std::stoi(v));
    if (t == "float") store.setFloat(k, std::stof(v));
    if (t == "string") store.setString(k, v);
    // Reached for an unknown type too, in which case nothing new was written before the flush.
    store.flush();
}

// Opens a page the way the game's screens do.
JNIEXPORT void JNICALL Java_mapleday_harness_Probe_openUrl(JNIEnv* env, jclass, jstring address) {
    engine::openUrl(engine::jni::toUtf8(env, address));
}

JNIEXPORT void JNICALL Java_mapleday_harness_Probe_setMusic(JNIEnv*, jclass, jint value) {
    // Changes the variable alone and makes no audio call here; the value probe reports it under
    // "music".
    music = value;
}

// The current frame, drawn whole, as the driver's `shot` writes it.
JNIEXPORT jboolean JNICALL Java_mapleday_harness_Probe_shot(JNIEnv* env, jclass, jstring path) {
    // Held until the file is written, so a host thread that takes the same lock cannot change the
    // director halfway through the drawing.
    bridge::GameLock lock;
    engine::Compositor compositor;
    engine::Surface surface;
    compositor.renderFrame(surface);
    return engine::writeScreenshot(surface, engine::jni::toUtf8(env, path)) ? JNI_TRUE : JNI_FALSE;
}

// One call of the game's audio front end: "play" (file; returns the id), "stopAllEffects",
// "pauseAllEffects", "resumeAllEffects", "pauseMusic", "resumeMusic", "effectsVolume",
// "musicVolume" (value).
JNIEXPORT jint JNICALL Java_mapleday_harness_Probe_sound(JNIEnv* env, jclass, jstring op,
                                                         jstring file, jfloat value) {
    bridge::GameLock lock;
    auto& audio = engine::Director::instance().audio();
    const std::string name = engine::jni::toUtf8(env, op);
    // Handled before the table because it needs the file name and is the one operation with a
    // result to return.
    if (name == "play") return audio.playEffect(engine::jni::toUtf8(env, file));
    // The audio object is passed in, not captured, because the table outlives this call. Only the
    // two volume operations use the number.
    static const std::map<std::string, std::function<void(engine::Audio&, float)>> ops = {
        {"stopAllEffects", [](engine::Audio& a, float) { a.stopAllEffects(); }},
        {"pauseAllEffects", [](engine::Audio& a, float) { a.pauseAllEffects(); }},
        {"resumeAllEffects", [](engine::Audio& a, float) { a.resumeAllEffects(); }},
        {"pauseMusic", [](engine::Audio& a, float) { a.pauseMusic(); }},
        {"resumeMusic", [](engine::Audio& a, float) { a.resumeMusic(); }},
        {"effectsVolume", [](engine::Audio& a, float v) { a.setEffectsVolume(v); }},
        {"musicVolume", [](engine::Audio& a, float v) { a.setMusicVolume(v); }},
    };
    // An unknown name does nothing and returns the same -1 as the operations without a result.
    if (auto it = ops.find(name); it != ops.end()) it->second(audio, value);
    return -1;
}

// The size of an asset as the game reads it, or -1 when it reads as missing.
JNIEXPORT jint JNICALL Java_mapleday_harness_Probe_assetSize(JNIEnv* env, jclass, jstring name) {
    bridge::GameLock lock;
    auto bytes = engine::readAsset(engine::jni::toUtf8(env, name));
    // Tests whether the asset was found, not whether it has content: an empty asset gives 0.
    return bytes ? static_cast<jint>(bytes->size()) : -1;
}

// The next n draws of the game's random source, as the screens would take them.
JNIEXPORT jintArray JNICALL Java_mapleday_harness_Probe_randomDraws(JNIEnv* env, jclass, jint n) {
    // The draws are really taken from the source, so they move the game's own sequence on by n.
    std::vector<jint> draws;
    {
        // One lock covers the whole run, so code that draws under the same lock cannot take a
        // number from the middle of it.
        bridge::GameLock lock;
        // Java has no unsigned int, so the upper half of the 32-bit range arrives negative:
        // 4294967295 would read as -1.
        for (jint i = 0; i < n; ++i) draws.push_back(static_cast<jint>(engine::random32()));
    }
    jintArray out = env->NewIntArray(n);
    // A null array means the allocation failed and an exception is pending; returning it unfilled
    // lets Java raise that exception.
    if (out) env->SetIntArrayRegion(out, 0, n, draws.data());
    return out;
}

// Reads every host-state variable in one call and folds them into a sum, so that no read is left
// without a use. The number itself means little; the reading is the point.
JNIEXPORT jint JNICALL Java_mapleday_harness_Probe_readHostState(JNIEnv*, jclass) {
    size_t n = MoreAppPath.get().size() + MoreAppImgPath.get().size() + MoreAppImgUrl.get().size() +
               MoreAppBTNImgPath.get().size() + MoreAppBTNImgUrl.get().size() +
               MoreAppExtras.get().size();
    // Each flag counts as 0 or 1 in the sum.
    n += isMoreAppShowFromService + isshowFullAdAtLevelScreenFromService + FullAdClosed +
         IsScaleWithAnimation;
    n += MoreInterstitialDisplayRate + MoreInterstitialRefreshRate + MoreBTNRefreshRate;
    n += static_cast<size_t>(ScalePixels.load());
    // Taken only now, so the reads above run without it and rely on each variable's own way of
    // being read while host threads write.
    bridge::GameLock lock;  // host threads pause and resume the director
    n += engine::Director::instance().isPaused();
    return static_cast<jint>(n);
}

// What the library writes to standard error (its log) from captureLog to capturedLog.
int g_savedStderr = -1;
// Also tells whether a capture is running: g_savedStderr holds a usable descriptor only while this
// is not null.
std::FILE* g_captured = nullptr;

JNIEXPORT void JNICALL Java_mapleday_harness_Probe_captureLog(JNIEnv*, jclass) {
    // A second start must do nothing. It would save the temporary file as if it were the real
    // standard error, and the real one could not be restored.
    if (g_captured) return;
    // Sends text still buffered from before the capture to the old destination instead of into the
    // file.
    std::fflush(stderr);
    g_captured = std::tmpfile();
    // Without a file standard error stays as it was, and capturedLog returns an empty string.
    if (!g_captured) return;
    // Keeps the original open under another number, because the dup2 below closes descriptor 2
    // before reusing it. Redirecting the descriptor also catches output that bypasses the stderr
    // stream.
    g_savedStderr = dup(2);
    dup2(fileno(g_captured), 2);
}

JNIEXPORT jstring JNICALL Java_mapleday_harness_Probe_capturedLog(JNIEnv* env, jclass) {
    std::string text;
    if (g_captured) {
        // Has to come before descriptor 2 is put back, or the last buffered lines would miss the
        // file.
        std::fflush(stderr);
        dup2(g_savedStderr, 2);
        // Descriptor 2 refers to the original again, so the spare copy is closed; otherwise each
        // capture would leak one.
        close(g_savedStderr);
        // The log was written through a duplicate of this file's descriptor, and duplicates share
        // one position, which now stands at the end. Without the rewind nothing would be read.
        std::rewind(g_captured);
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, g_captured)) > 0;)
            text.append(chunk, n);
        // Closing a tmpfile also deletes it.
        std::fclose(g_captured);
        // Allows the next captureLog to start afresh.
        g_captured = nullptr;
    }
    return engine::jni::newString(env, text);
}

// mapleday_draw_frame, as a host's own native code calls it, into a buffer of its own (none
// with `noBuffer`); `changed` goes in and out as it is. Null when it refused.
JNIEXPORT jbyteArray JNICALL Java_mapleday_harness_Probe_drawFrameNative(JNIEnv* env, jclass,
                                                                         jint width, jint height,
                                                                         jint stride,
                                                                         jboolean noBuffer,
                                                                         jintArray changed) {
    // Being static, it carries the pixels of one call into the next, so a draw that touches only
    // part of the frame lands on the earlier picture as long as the size stays the same.
    static std::vector<uint8_t> pixels;  // one buffer, as a host's window would be
    // A negative size would turn into a huge unsigned one, so it counts as 0 here: stride -16 and
    // height 4 give no bytes, while 16 and 4 give 64. The call below still gets the raw numbers
    // and judges them itself.
    pixels.resize(size_t(std::max(stride, 0)) * size_t(std::max(height, 0)));
    int box[4] = {};
    // The Java array needs at least four elements; a shorter one leaves an exception pending.
    env->GetIntArrayRegion(changed, 0, 4, reinterpret_cast<jint*>(box));
    const bool drawn =
        mapleday_draw_frame(noBuffer ? nullptr : pixels.data(), width, height, stride, box);
    // Copied back before the result is looked at, so after a refusal the harness can check what
    // happened to the four numbers.
    env->SetIntArrayRegion(changed, 0, 4, reinterpret_cast<const jint*>(box));
    if (!drawn) return nullptr;
    jbyteArray out = env->NewByteArray(jsize(pixels.size()));
    // Java gets a copy, so later draws into the static buffer do not alter an array returned
    // earlier.
    env->SetByteArrayRegion(out, 0, jsize(pixels.size()),
                            reinterpret_cast<const jbyte*>(pixels.data()));
    return out;
}

}  // extern "C"
