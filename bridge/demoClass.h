#pragma once
// The game's calls into the host application. Each is a static method of a host class, looked
// up by class path, name and signature; a method the host does not have makes the call a silent
// no-op (and leaves no Java exception pending). Without a JVM every lookup fails quietly. Every
// attempt is traced as a "host" event {class, method, sig, found}. Main thread, from screen code.
#include <string>

class demoClass {
  public:
    demoClass() = delete;

    // org/lumora/cpp/AppActivity
    static void getInstance();                  // "getInstance" ()V
    static void VixPromotion_ShowMoreButton();  // "showMore" ()V
    static void VixPromotion_HideMoreButton();  // "hideMore" ()V
    static void VixPromotion_ShowHomeScreenPopup(
        bool main);                                    // "mainScreenTrue"/"mainScreenFalse" ()V
    static void MoreAppBTNOnClickListener(bool flag);  // "MoreAppBTNOnClickListenerF" ()V
    static void Show_Banner();                         // "adshow" ()V
    static void Hide_Banner();                         // "adhide" ()V
    // org/lumora/lib/VixActivity "showInterstitialAd" ()V; does not wait for the advertisement.
    static void ShowFullScreenAd();
    // org/lumora/cpp/MediaManager "getTotalDuration" (Ljava/lang/String;)F; 0 when not found.
    static float GetSoundDuration(const std::string& file);
    // com/quorvane/lumora/jni/AndroidJNI "rateThisApp" ()V
    static void rateThisApp();
    // org/lumora/lib/LumoraGLSurfaceView "multitouchon"/"multitouchoff" ()V
    static void setMultiTouchOn(bool on);
};
