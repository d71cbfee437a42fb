#pragma once
// Sound effects through the default SDL output device. The game calls from its main thread;
// SDL's audio thread mixes. Every change to the mixer is made under the device lock, and
// decoding (first play of a file) happens on the game thread outside it.
//
// There is no music channel in the game's audio interface (the game plays effects only), so the
// music calls are kept as state and affect nothing that sounds.
#include <SDL.h>

#include <memory>

#include "desktop/SoundLibrary.h"
#include "desktop/SoundMixer.h"
#include "engine/audio/Audio.h"

namespace desktop {

class DeviceAudio : public engine::AudioBackend {
  public:
    // Opens the default output device (SDL's audio subsystem must be initialised); null with a
    // warning when there is none.
    static std::unique_ptr<DeviceAudio> open();
    ~DeviceAudio() override;

    int playEffect(const engine::EffectRequest& request) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void pauseMusic() override { musicPaused_ = true; }
    void resumeMusic() override { musicPaused_ = false; }
    void setEffectsVolume(float volume) override;
    void setMusicVolume(float volume) override { musicVolume_ = volume; }

  private:
    DeviceAudio() = default;
    static void callback(void* self, Uint8* stream, int bytes);
    // Holds the device lock for one change of the mixer.
    template <class F>
    auto locked(F&& change);

    SDL_AudioDeviceID device_ = 0;
    SoundMixer mixer_;
    SoundLibrary library_;
    float musicVolume_ = 1;
    bool musicPaused_ = false;
};

}  // namespace desktop
