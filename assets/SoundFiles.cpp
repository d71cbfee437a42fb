/*
 * Builds a short chirp as a complete 16-bit mono WAV in memory, with length, notes and timbre all
 * drawn from a hash of the name, so the same name gives the same bytes. Separately, it runs
 * espeak-ng in child processes to write spoken text to files. speak() queues a child and waits for
 * the oldest one when the limit is reached; reapOne() moves a good result onto its target.
 * finish() must come last, since the final children's output stays in temporary files until they
 * are reaped.
 */
#include "assets/SoundFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numbers>

extern char** environ;

namespace assets {
namespace {

// Little-endian fields at a fixed place, the way the RIFF header lays them out.
void putLE(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = uint8_t(value >> (8 * i));
}
void putTag(std::vector<uint8_t>& out, size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(tag[i]);
}

uint32_t hashName(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a, then a final mix so neighbouring names spread
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12;
    return h;
}

// A pentatonic scale over two octaves from G4, so every pattern sounds like a chirp, not noise.
constexpr double kNotes[] = {392.0,  440.0, 523.25, 587.33, 659.25,
                             783.99, 880.0, 1046.5, 1174.7, 1318.5};

}  // namespace

std::vector<uint8_t> toneWav(const std::string& name) {
    uint32_t h = hashName(name);
    // Returns a number in 0..n-1 and stirs h for the next draw. The draws form one sequence, so
    // adding, removing or reordering a call changes the sounds made after it.
    auto take = [&h](uint32_t n) {
        const uint32_t v = h % n;
        h = h / n ^ (h * 2654435761u);
        return v;
    };
    // take(41) gives 0..40, so the sound lasts 0.20 to 0.60 s.
    const double seconds = 0.2 + double(take(41)) / 100.0;
    const int notes = 1 + int(take(3));
    const bool harmonic = take(2);
    const int total = int(seconds * kSampleRate);
    // Rounds down; the few samples left over stay at zero at the end.
    const int perNote = total / notes;

    std::vector<int16_t> samples(size_t(total), 0);
    // Carried across notes, so the wave does not jump where the pitch changes.
    double phase = 0;
    for (int n = 0; n < notes; ++n) {
        const double from = kNotes[take(std::size(kNotes))];
        const double to = take(2) ? kNotes[take(std::size(kNotes))] : from;  // a glide or a note
        for (int i = 0; i < perNote; ++i) {
            const double t = double(i) / perNote;
            phase += 2 * std::numbers::pi * (from + (to - from) * t) / kSampleRate;
            // 5 ms in, 25 ms out: no clicks between notes
            const double env =
                std::min({1.0, i / (0.005 * kSampleRate), (perNote - i) / (0.025 * kSampleRate)});
            double v = std::sin(phase) + (harmonic ? 0.3 * std::sin(3 * phase) : 0.0);
            // The two sines sum to at most 1.3, so dividing by it keeps peaks within 45% of full
            // scale and the cast cannot overflow.
            samples[size_t(n) * perNote + i] = int16_t(std::lround(v * env * 0.45 * 32767 / 1.3));
        }
    }

    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    putTag(out, 0, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 + dataBytes - 8.
    putLE(out, 4, 36 + dataBytes, 4);
    putTag(out, 8, "WAVE");
    putTag(out, 12, "fmt ");
    putLE(out, 16, 16, 4);
    putLE(out, 20, 1, 2);  // PCM
    putLE(out, 22, 1, 2);  // mono
    putLE(out, 24, kSampleRate, 4);
    putLE(out, 28, kSampleRate * 2, 4);
    putLE(out, 32, 2, 2);
    putLE(out, 34, 16, 2);
    putTag(out, 36, "data");
    putLE(out, 40, dataBytes, 4);
    for (size_t i = 0; i < samples.size(); ++i) putLE(out, 44 + 2 * i, uint16_t(samples[i]), 2);
    return out;
}

void Speaker::speak(const std::string& text, const std::filesystem::path& target) {
    if (unavailable_ || text.empty()) return;
    while (int(running_.size()) >= parallel_) reapOne();

    // For a target duck.wav the child writes .duck.wav.speaking beside it, so a failed run leaves
    // the target untouched and the rename stays within one directory.
    Job job{0, target.parent_path() / ("." + target.filename().string() + ".speaking"), target};
    const std::string temp = job.temp.string();
    // An argument vector, never a shell: the text reaches espeak-ng as one word.
    std::vector<std::string> args = {"espeak-ng", "-s", "140", "-w", temp, text};
    // These pointers lead into args, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "espeak-ng", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        unavailable_ = true;  // not on PATH: every sound keeps its tone
        return;
    }
    job.pid = pid;
    running_.push_back(std::move(job));
}

void Speaker::reapOne() {
    if (running_.empty()) return;
    Job job = std::move(running_.front());
    running_.erase(running_.begin());
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child is collected.
    while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::error_code ec;
    // A WAV of 44 bytes is a bare header without sound. file_size returns a huge value on error,
    // hence the check of ec after it.
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    std::filesystem::file_size(job.temp, ec) > 44 && !ec;
    if (ok) {
        std::filesystem::rename(job.temp, job.target, ec);
        if (!ec) ++spoken_;
    }
    if (!ok || ec) std::filesystem::remove(job.temp, ec);
}

// Returns the total since the Speaker began counting, as spoken_ is not reset here.
int Speaker::finish() {
    while (!running_.empty()) reapOne();
    return spoken_;
}

}  // namespace assets
