#pragma once
// Sound effects and music volume. The front end clamps volumes to 0..1, traces every call
// ("sound" and "audio" events) and forwards to a backend: the recorder (headless runs, tests)
// or the desktop's device output.
#include <memory>
#include <string>
#include <vector>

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

// Remembers every call, for tests and headless runs.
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

class Audio {
  public:
    Audio();  // starts with a recorder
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
