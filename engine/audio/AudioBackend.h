#pragma once
// What a sound output does for the game's audio front end (engine/audio/Audio.h). A new output is
// a new file beside this one: SilentAudio.h plays nothing, RecordingAudio.h remembers every call
// (tests), HostAudio.h hands every call to a JVM host; the desktop's device output lives with the
// desktop runner.
#include <string>

namespace engine {

struct EffectRequest {
    std::string file;
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int playEffect(const EffectRequest& request) = 0;  // an id for the effect
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // already clamped
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace engine
