/*
 * Forwards sound calls to static Java methods through JNI. The method ids are resolved once in
 * connect; after that each call fetches the environment for its own thread, does nothing when that
 * or the id is null, and clears an exception the host threw.
 */
#include "engine/audio/HostAudio.h"

namespace engine {

std::unique_ptr<HostAudio> HostAudio::connect() {
    std::unique_ptr<HostAudio> audio(new HostAudio());
    if (!audio->class_) return nullptr;
    // Member pointers let one loop fill every id field. In the first signature the Java method
    // takes a String, a boolean and three floats and returns an int; the arguments passed in
    // playEffect must keep that order and those types.
    const struct {
        jmethodID HostAudio::*id;
        const char* name;
        const char* signature;
    } methods[] = {
        {&HostAudio::playEffect_, "playEffect", "(Ljava/lang/String;ZFFF)I"},
        {&HostAudio::stopAllEffects_, "stopAllEffects", "()V"},
        {&HostAudio::pauseAllEffects_, "pauseAllEffects", "()V"},
        {&HostAudio::resumeAllEffects_, "resumeAllEffects", "()V"},
        {&HostAudio::pauseMusic_, "pauseMusic", "()V"},
        {&HostAudio::resumeMusic_, "resumeMusic", "()V"},
        {&HostAudio::setEffectsVolume_, "setEffectsVolume", "(F)V"},
        {&HostAudio::setMusicVolume_, "setMusicVolume", "(F)V"},
    };
    // Ids are not tested here, so a missing method does not make connect fail.
    for (const auto& m : methods)
        audio.get()->*m.id = audio->class_.staticMethod(m.name, m.signature);
    return audio;
}

int HostAudio::playEffect(const EffectRequest& request) {
    JNIEnv* env = jni::env();
    if (!env || !playEffect_) return 0;
    jni::LocalRef file(env, jni::newString(env, request.file));
    if (!file.get()) return 0;
    const jint id = env->CallStaticIntMethod(class_.get(), playEffect_, file.get(),
                                             request.loop ? JNI_TRUE : JNI_FALSE, request.pitch,
                                             request.pan, request.gain);
    return jni::clearException(env) ? 0 : int(id);
}

void HostAudio::call(jmethodID method) {
    JNIEnv* env = jni::env();
    if (!env || !method) return;
    env->CallStaticVoidMethod(class_.get(), method);
    // Left pending, the exception would still be there at this thread's next JNI call.
    jni::clearException(env);
}

void HostAudio::call(jmethodID method, float value) {
    JNIEnv* env = jni::env();
    if (!env || !method) return;
    env->CallStaticVoidMethod(class_.get(), method, jfloat(value));
    jni::clearException(env);
}

}  // namespace engine
