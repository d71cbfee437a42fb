/*
 * Plays sound effects by handing loaded sounds to a mixer that SDL's audio thread pulls from. Once
 * the device is open and unpaused, SDL calls back for each buffer and the mixer fills it. The
 * play, stop, pause, resume and volume calls change that same mixer, so they go through one helper
 * that keeps the callback out meanwhile.
 */
#include "desktop/DeviceAudio.h"

#include "desktop/QuietLibraries.h"
#include "engine/base/Log.h"

namespace desktop {

template <class F>
auto DeviceAudio::locked(F&& change) {
    // The guard unlocks after the result of change() has been built, and also if change() throws.
    struct Guard {
        SDL_AudioDeviceID d;
        ~Guard() { SDL_UnlockAudioDevice(d); }
    };
    SDL_LockAudioDevice(device_);
    Guard guard{device_};
    return change();
}

std::unique_ptr<DeviceAudio> DeviceAudio::open() {
    std::unique_ptr<DeviceAudio> audio(new DeviceAudio);
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = 1024;  // about 23 ms: short enough for taps, long enough not to starve
    want.callback = &DeviceAudio::callback;
    want.userdata = audio.get();
    // No changes allowed: SDL converts to whatever the device wants, the mixer keeps one format.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio->device_ == 0) {
        ENGINE_LOG_WARN("audio", "%s", noSoundWarning(SDL_GetError()).c_str());
        return nullptr;
    }
    // SDL opens a device paused, so no callback runs until here, when device_ is already set.
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

DeviceAudio::~DeviceAudio() {
    // Closing in the destructor body, before members are destroyed, keeps the mixer alive for the
    // last callback.
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a callback in progress
}

void DeviceAudio::callback(void* self, Uint8* stream, int bytes) {
    const auto frames = static_cast<size_t>(bytes) / (sizeof(float) * kOutputChannels);
    static_cast<DeviceAudio*>(self)->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

int DeviceAudio::playEffect(const engine::EffectRequest& request) {
    auto sound = library_.load(request.file);
    return locked([&] { return mixer_.play(std::move(sound), request); });
}

void DeviceAudio::stopAllEffects() {
    locked([&] { mixer_.stopAll(); });
}

void DeviceAudio::pauseAllEffects() {
    locked([&] { mixer_.pauseAll(); });
}

void DeviceAudio::resumeAllEffects() {
    locked([&] { mixer_.resumeAll(); });
}

void DeviceAudio::setEffectsVolume(float volume) {
    locked([&] { mixer_.setEffectsVolume(volume); });
}

}  // namespace desktop
