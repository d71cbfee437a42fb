// The native methods of the host's bridge class com.quorvane.lumora.jni.AndroidJNI. Each turns
// its Java arguments into plain values (null counts as empty) and hands them to the callbacks.
#include <jni.h>

#include "bridge/HostCallbacks.h"
#include "engine/jni/Jni.h"

namespace cb = bridge::callback;
using engine::jni::toInts;
using engine::jni::toStrings;
using engine::jni::toUtf8;

extern "C" {

// The VM finds this function by its symbol, which spells out the Java package, class and method,
// so renaming one side alone breaks the call unless the method is registered by hand. The jclass
// argument marks the Java method as static.
JNIEXPORT void JNICALL Java_com_quorvane_lumora_jni_AndroidJNI_getMorePath(JNIEnv* env, jclass,
                                                                           jstring path) {
    cb::getMorePath(toUtf8(env, path));
}

JNIEXPORT void JNICALL
Java_com_quorvane_lumora_jni_AndroidJNI_isMoreAppShowFromService(JNIEnv*, jclass, jboolean on) {
    // Comparing with JNI_TRUE, which is 1, turns the byte-sized jboolean into a bool: 1 gives
    // true, 0 gives false, and so would a stray 2.
    cb::isMoreAppShowFromService(on == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_quorvane_lumora_jni_AndroidJNI_isshowFullAdAtLevelScreenFromService(
    JNIEnv*, jclass, jboolean on) {
    cb::isshowFullAdAtLevelScreenFromService(on == JNI_TRUE);
}

JNIEXPORT void JNICALL
Java_com_quorvane_lumora_jni_AndroidJNI_FullAdClosedCallback(JNIEnv*, jclass, jboolean closed) {
    // The flag is passed on, not tested, so the callback runs for false as well as true.
    cb::FullAdClosedCallback(closed == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_quorvane_lumora_jni_AndroidJNI_PauseView(JNIEnv*, jclass) {
    // Runs on whichever Java thread made the call; nothing here moves it to another.
    cb::PauseView();
}

JNIEXPORT void JNICALL Java_com_quorvane_lumora_jni_AndroidJNI_ResumeView(JNIEnv*, jclass) {
    cb::ResumeView();
}

JNIEXPORT void JNICALL Java_com_quorvane_lumora_jni_AndroidJNI_getMoreAppImgPath(
    JNIEnv* env, jclass, jobjectArray paths, jobjectArray urls) {
    // The arrays are converted independently and their lengths are not compared here.
    cb::getMoreAppImgPath(toStrings(env, paths), toStrings(env, urls));
}

JNIEXPORT void JNICALL Java_com_quorvane_lumora_jni_AndroidJNI_getMoreAppBtnImgPath(
    JNIEnv* env, jclass, jobjectArray paths, jobjectArray urls) {
    cb::getMoreAppBtnImgPath(toStrings(env, paths), toStrings(env, urls));
}

JNIEXPORT void JNICALL Java_com_quorvane_lumora_jni_AndroidJNI_getMoreAppExtras(JNIEnv* env, jclass,
                                                                                jintArray extras) {
    cb::getMoreAppExtras(toInts(env, extras));
}

JNIEXPORT void JNICALL Java_com_quorvane_lumora_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass,
                                                                           jstring number) {
    // The number stays text here, so "1.5" is handed over unparsed.
    cb::ScaleMyView(toUtf8(env, number));
}

}  // extern "C"
