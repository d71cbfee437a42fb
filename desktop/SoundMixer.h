#pragma once
// Mixes the playing effects into the output buffer. Not thread-safe by itself: the device
// backend holds the audio device's lock around every call from the game thread, and the device
// callback (which SDL runs with that lock held) calls `mix`.
//
// Gain and the effects volume scale a voice; pan is equal-power and normalised so the centre
// plays unchanged (left = sqrt 2 * cos t, right = sqrt 2 * sin t, t = (pan + 1) * pi / 4);
// pitch changes the playback rate (1 = as recorded, 2 = an octave up and twice as fast).
// The mix is clipped to -1..1.
#include <cstddef>
#include <memory>
#include <vector>

#include "desktop/SoundDecoder.h"
#include "engine/audio/Audio.h"

namespace desktop {

class SoundMixer {
  public:
    // More voices than this and the oldest is dropped, which keeps the callback's work bounded.
    static constexpr size_t kMaxVoices = 48;

    // Starts an effect; returns its id (from 1).
    int play(std::shared_ptr<const Pcm> sound, const engine::EffectRequest& request);
    void stopAll();
    // Pausing holds the effects playing now; effects started afterwards play normally.
    void pauseAll();
    void resumeAll();
    void setEffectsVolume(float volume) { effectsVolume_ = volume; }
    float effectsVolume() const { return effectsVolume_; }

    // Writes `frames` interleaved stereo frames into `out` (overwriting it).
    void mix(float* out, size_t frames);
    size_t voiceCount() const { return voices_.size(); }

  private:
    struct Voice {
        int id;
        std::shared_ptr<const Pcm> sound;
        double position = 0;  // in source frames; fractional when pitched
        double step = 1;
        float left = 1, right = 1;
        bool loop = false, paused = false;
    };
    // Adds one voice into `out`; false once a voice played once has reached its end.
    static bool render(Voice& v, float* out, size_t frames, float volume);

    std::vector<Voice> voices_;
    int nextId_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace desktop
