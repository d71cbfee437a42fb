#pragma once
// Placeholder sounds: RIFF/WAVE PCM whatever the file's extension (the game's decoder detects the
// format by content), a short tone pattern of the file's own, or a spoken word.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assets {

constexpr int kSampleRate = 22050;

// 16-bit mono WAV of 0.2 to 0.6 s: one to three notes, some gliding, chosen by the name.
std::vector<uint8_t> toneWav(const std::string& name);

// Speaks words into WAV files with espeak-ng (when it is on PATH), a few processes at a time.
// Each is written beside its target and moved over it only when espeak-ng succeeded, so a
// failure leaves whatever the target held (the tone).
class Speaker {
  public:
    explicit Speaker(int parallel = 8) : parallel_(parallel) {}
    ~Speaker() { finish(); }
    void speak(const std::string& text, const std::filesystem::path& target);
    int finish();  // waits for all; returns how many files were spoken

  private:
    struct Job {
        int pid;
        std::filesystem::path temp, target;
    };
    void reapOne();
    int parallel_;
    bool unavailable_ = false;
    std::vector<Job> running_;
    int spoken_ = 0;
};

}  // namespace assets
