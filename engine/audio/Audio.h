#pragma once
// Sound effects and music volume. The front end clamps volumes to 0..1, traces every call
// ("sound" and "audio" events) and forwards to a backend (AudioBackend.h): silence (headless
// runs, a host without sound), the recorder (tests), a JVM host's sound (HostAudio.h) or the
// desktop's device output.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Audio {
  public:
    Audio();  // starts silent (SilentAudio)
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    int playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                   float gain = 1);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void pauseMusic();
    void resumeMusic();
    void setEffectsVolume(float volume);
    void setMusicVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    float musicVolume() const { return musicVolume_; }

  private:
    std::unique_ptr<AudioBackend> backend_;
    float effectsVolume_ = 1, musicVolume_ = 1;
};

}  // namespace engine
