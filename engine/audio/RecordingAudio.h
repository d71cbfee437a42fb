#pragma once
// The audio backend that plays nothing and remembers every call, for tests. Its memory grows
// with every call: long runs use SilentAudio.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudio : public AudioBackend {
  public:
    struct Call {
        std::string op;  // "play", "stopAllEffects", ..., "effectsVolume", "musicVolume"
        EffectRequest effect;
        float value = 0;
    };
    int playEffect(const EffectRequest& request) override;
    void stopAllEffects() override { calls.push_back({"stopAllEffects", {}, 0}); }
    void pauseAllEffects() override { calls.push_back({"pauseAllEffects", {}, 0}); }
    void resumeAllEffects() override { calls.push_back({"resumeAllEffects", {}, 0}); }
    void pauseMusic() override { calls.push_back({"pauseMusic", {}, 0}); }
    void resumeMusic() override { calls.push_back({"resumeMusic", {}, 0}); }
    void setEffectsVolume(float v) override { calls.push_back({"effectsVolume", {}, v}); }
    void setMusicVolume(float v) override { calls.push_back({"musicVolume", {}, v}); }
    std::vector<std::string> playedFiles() const;
    std::vector<Call> calls;

  private:
    int nextId_ = 1;
};

}  // namespace engine
