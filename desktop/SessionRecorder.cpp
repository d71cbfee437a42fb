#include "desktop/SessionRecorder.h"

#include <cerrno>
#include <cstring>

namespace desktop {
namespace {

const char* phaseWord(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "down";
        case engine::TouchPhase::Moved:
            return "move";
        case engine::TouchPhase::Ended:
            return "up";
        case engine::TouchPhase::Cancelled:
            break;
    }
    return "cancel";
}

// Enough digits that the replay's touch lands on the very same float.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

// A file name as one script word: quoted when it holds spaces; quotes cannot be written.
std::string word(const std::string& text) {
    std::string clean;
    for (char c : text)
        if (c != '"' && c != '\n' && c != '\r' && c != '#') clean += c;
    return clean.find_first_of(" \t") == std::string::npos ? clean : '"' + clean + '"';
}

}  // namespace

SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::open(const std::string& path, uint32_t seed, int character,
                           std::string& error) {
    close();
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    pendingFrames_ = 0;
    std::fprintf(out_, "# recorded in the window; replay: mapleday --headless --script FILE\n");
    std::fprintf(out_, "seed %u\ncharacter %d\n", seed, character);
    std::fflush(out_);
    return true;
}

void SessionRecorder::line(const std::string& text) {
    if (!out_) return;
    if (pendingFrames_ > 0) {
        std::fprintf(out_, "frames %ld\n", pendingFrames_);
        pendingFrames_ = 0;
    }
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

void SessionRecorder::touches(engine::TouchPhase phase,
                              const std::vector<std::pair<int, engine::Vec2>>& fingers) {
    if (fingers.empty()) return;
    std::string text = phaseWord(phase);
    for (const auto& [id, p] : fingers)
        text += " " + std::to_string(id) + " " + number(p.x) + " " + number(p.y);
    line(text);
}

void SessionRecorder::backKey() { line("key back"); }
void SessionRecorder::background() { line("background"); }
void SessionRecorder::foreground() { line("foreground"); }
void SessionRecorder::screenshot(const std::filesystem::path& path) {
    line("shot " + word((path.parent_path() / ("replay-" + path.filename().string())).string()));
}

void SessionRecorder::close() {
    if (!out_) return;
    if (pendingFrames_ > 0) std::fprintf(out_, "frames %ld\n", pendingFrames_);
    pendingFrames_ = 0;
    std::fclose(out_);
    out_ = nullptr;
}

}  // namespace desktop
