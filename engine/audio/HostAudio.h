#pragma once
// Sound on a JVM host: each call of the audio front end goes to a static method of
// org.lumora.lib.LumoraSound, which plays it:
//   int playEffect(String file, boolean loop, float pitch, float pan, float gain)  (the id)
//   void stopAllEffects() / pauseAllEffects() / resumeAllEffects() / pauseMusic() / resumeMusic()
//   void setEffectsVolume(float) / setMusicVolume(float)
// `file` is the asset name as the game loads it. The class and its methods are looked up once,
// on the thread that starts the game (its class loader sees the host's classes), and kept for
// the backend's life, so a pause from the host's UI thread reaches them too. A method the host
// lacks, or one that throws, loses only that call (a lost playEffect gives the id 0).
#include <jni.h>

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/jni/Jni.h"

namespace engine {

class HostAudio : public AudioBackend {
  public:
    static constexpr const char* kClass = "org/lumora/lib/LumoraSound";
    // Null without a VM or without the class: the game then stays silent.
    static std::unique_ptr<HostAudio> connect();

    int playEffect(const EffectRequest& request) override;
    void stopAllEffects() override { call(stopAllEffects_); }
    void pauseAllEffects() override { call(pauseAllEffects_); }
    void resumeAllEffects() override { call(resumeAllEffects_); }
    void pauseMusic() override { call(pauseMusic_); }
    void resumeMusic() override { call(resumeMusic_); }
    void setEffectsVolume(float volume) override { call(setEffectsVolume_, volume); }
    void setMusicVolume(float volume) override { call(setMusicVolume_, volume); }

  private:
    HostAudio() : class_(kClass) {}
    void call(jmethodID method);
    void call(jmethodID method, float value);

    jni::GlobalClass class_;
    jmethodID playEffect_ = nullptr, stopAllEffects_ = nullptr, pauseAllEffects_ = nullptr,
              resumeAllEffects_ = nullptr, pauseMusic_ = nullptr, resumeMusic_ = nullptr,
              setEffectsVolume_ = nullptr, setMusicVolume_ = nullptr;
};

}  // namespace engine
