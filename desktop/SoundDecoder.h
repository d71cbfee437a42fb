#pragma once
// Turns the bytes of a sound file into PCM in the one format the mixer plays: 32-bit float,
// interleaved stereo at kOutputRate. The container and codec are recognised from the bytes
// alone; a file's name never takes part, so a ".mp3" holding WAV data plays as WAV.
// Whatever FFmpeg can read works (the game names .mp3 and .m4a; .wav and .ogg too).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace desktop {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
// Decoding stops here: a sound effect is seconds long, and a hostile file must not be able to
// fill memory with endless audio.
constexpr double kMaxSoundSeconds = 600;

struct Pcm {
    std::vector<float> samples;  // left, right, left, right, ...
    size_t frames() const { return samples.size() / kOutputChannels; }
};

// The decoded sound, or nothing with `error` saying why (not a sound file, no audio stream,
// no decoder, decoding failed before the first sample).
std::optional<Pcm> decodeSound(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace desktop
