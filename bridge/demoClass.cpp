/*
 * Forwards the game's requests to static Java methods through bridge::callHost, which handles
 * lookup, tracing and exceptions. Where a bool matters, it picks one of two Java method names
 * instead of being passed. GetSoundDuration alone sends an argument and reads a result, so it
 * supplies its own lambda.
 */
#include "bridge/demoClass.h"

#include "bridge/HostCall.h"
#include "engine/jni/Jni.h"

namespace {
// Class paths use slashes, as JNI lookups expect. The build does not check them; a misspelt one
// only makes its calls do nothing.
constexpr const char* kActivity = "org/lumora/cpp/AppActivity";
constexpr const char* kAdActivity = "org/lumora/lib/VixActivity";
constexpr const char* kBridge = "com/quorvane/lumora/jni/AndroidJNI";
constexpr const char* kMedia = "org/lumora/cpp/MediaManager";
constexpr const char* kSurfaceView = "org/lumora/lib/LumoraGLSurfaceView";
}  // namespace

void demoClass::getInstance() { bridge::callHostVoid(kActivity, "getInstance"); }
void demoClass::VixPromotion_ShowMoreButton() { bridge::callHostVoid(kActivity, "showMore"); }
void demoClass::VixPromotion_HideMoreButton() { bridge::callHostVoid(kActivity, "hideMore"); }

void demoClass::VixPromotion_ShowHomeScreenPopup(bool main) {
    bridge::callHostVoid(kActivity, main ? "mainScreenTrue" : "mainScreenFalse");
}

// The host's listener takes no argument; the flag is not passed on.
void demoClass::MoreAppBTNOnClickListener(bool) {
    bridge::callHostVoid(kActivity, "MoreAppBTNOnClickListenerF");
}

void demoClass::Show_Banner() { bridge::callHostVoid(kActivity, "adshow"); }
void demoClass::Hide_Banner() { bridge::callHostVoid(kActivity, "adhide"); }
void demoClass::ShowFullScreenAd() { bridge::callHostVoid(kAdActivity, "showInterstitialAd"); }
void demoClass::rateThisApp() { bridge::callHostVoid(kBridge, "rateThisApp"); }

void demoClass::setMultiTouchOn(bool on) {
    bridge::callHostVoid(kSurfaceView, on ? "multitouchon" : "multitouchoff");
}

float demoClass::GetSoundDuration(const std::string& file) {
    // Remains 0 if the method is not found, because the lambda then never runs.
    float seconds = 0;
    bridge::callHost(kMedia, "getTotalDuration", "(Ljava/lang/String;)F",
                     [&](JNIEnv* env, jclass cls, jmethodID id) {
                         engine::jni::LocalRef name(env, engine::jni::newString(env, file));
                         // With no Java string to pass, the result stays 0.
                         if (!name.get()) return;
                         seconds = env->CallStaticFloatMethod(cls, id, name.get());
                         // A JNI call that threw has no usable return value. The exception is only
                         // tested here; callHost clears it afterwards.
                         if (env->ExceptionCheck()) seconds = 0;
                     });
    return seconds;
}
