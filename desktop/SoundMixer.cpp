/*
 * Keeps a list of playing voices, each a shared sound with its own position, and sums them on
 * demand. play turns a request into a rate and two channel gains and appends a voice; mix clears
 * the buffer, adds each unpaused voice through render, drops those that have ended and clips the
 * sum.
 */
#include "desktop/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {

int SoundMixer::play(std::shared_ptr<const Pcm> sound, const engine::EffectRequest& request) {
    const int id = nextId_++;
    // The id is used up even when nothing sounds. Past this check a voice has at least one frame,
    // which render needs for its reads and its fmod.
    if (!sound || sound->frames() == 0) return id;
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    Voice v{id, std::move(sound)};
    // A pitch of zero, a negative one or NaN would never advance: play such a request as recorded.
    v.step = request.pitch > 0 && std::isfinite(request.pitch) ? request.pitch : 1.0;
    const float pan = std::isfinite(request.pan) ? std::clamp(request.pan, -1.0f, 1.0f) : 0.0f;
    const float gain = std::isfinite(request.gain) ? std::max(request.gain, 0.0f) : 1.0f;
    // Pan -1 gives t = 0, so left is 1.414 and right 0 times the gain; pan 0 gives pi / 4 and 1.0
    // on both sides.
    const double t = (pan + 1) * std::numbers::pi / 4;
    v.left = static_cast<float>(gain * std::numbers::sqrt2 * std::cos(t));
    v.right = static_cast<float>(gain * std::numbers::sqrt2 * std::sin(t));
    v.loop = request.loop;
    voices_.push_back(std::move(v));
    return id;
}

void SoundMixer::stopAll() { voices_.clear(); }

void SoundMixer::pauseAll() {
    for (auto& v : voices_) v.paused = true;
}

void SoundMixer::resumeAll() {
    for (auto& v : voices_) v.paused = false;
}

bool SoundMixer::render(Voice& v, float* out, size_t frames, float volume) {
    const float* src = v.sound->samples.data();
    const size_t length = v.sound->frames();
    const float left = v.left * volume, right = v.right * volume;
    for (size_t i = 0; i < frames; ++i) {
        if (v.position >= static_cast<double>(length)) {
            if (!v.loop) return false;
            // fmod keeps the overshoot, so the loop stays in time: 100.5 in a 100-frame sound
            // becomes 0.5.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
        // Linear interpolation between neighbouring frames (the next one wraps when looping).
        const auto at = static_cast<size_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(at));
        size_t next = at + 1;
        if (next >= length) next = v.loop ? 0 : at;
        const float l = src[2 * at] + (src[2 * next] - src[2 * at]) * frac;
        const float r = src[2 * at + 1] + (src[2 * next + 1] - src[2 * at + 1]) * frac;
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
        v.position += v.step;
    }
    return v.loop || v.position < static_cast<double>(length);
}

void SoundMixer::mix(float* out, size_t frames) {
    std::fill(out, out + frames * kOutputChannels, 0.0f);
    std::erase_if(voices_,
                  [&](Voice& v) { return !v.paused && !render(v, out, frames, effectsVolume_); });
    // Clipping waits for the full sum: 0.8 + 0.8 - 0.9 leaves 0.7, where clipping after each voice
    // would give 0.1.
    for (size_t i = 0; i < frames * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace desktop
