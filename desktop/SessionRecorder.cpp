/*
 * Writes a play session as a text script: a header with seed and character, then a line for each
 * input or window event. Frames that pass between events are kept as a count and written as one
 * "frames" line ahead of the next event, which preserves the timing. Recording calls made while no
 * file is open write nothing.
 */
#include "desktop/SessionRecorder.h"

#include <cstdio>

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
    // Ample room: a long result such as -1.17549435e-38 takes 15 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

// A file name as one script word: quoted when it holds spaces; quotes cannot be written.
std::string word(const std::string& text) {
    std::string clean;
    // Line breaks would split the command, and # opens a comment line in the script's own header.
    // The name my "shot".png therefore becomes "my shot.png", in quotes because of the space.
    for (char c : text)
        if (c != '"' && c != '\n' && c != '\r' && c != '#') clean += c;
    return clean.find_first_of(" \t") == std::string::npos ? clean : '"' + clean + '"';
}

}  // namespace

SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::open(const std::string& path, uint32_t seed, int character,
                           std::string& error) {
    // Finishes any earlier recording first, so its waiting frames go to its own file.
    close();
    if (!out_.open(path, "the recording", error)) return false;
    // Needed even after close(), which returns early without touching the count when no file was
    // open.
    pendingFrames_ = 0;
    if (!out_.write("# recorded in the window; replay: mapleday --headless --script FILE\n"
                    "seed " +
                    std::to_string(seed) + "\ncharacter " + std::to_string(character) + "\n")) {
        error = out_.error();
        return false;
    }
    return true;
}

void SessionRecorder::line(const std::string& text) {
    if (!out_.isOpen()) return;
    // With 12 frames waiting, backKey() writes "frames 12" and then "key back".
    if (pendingFrames_ > 0) {
        out_.write("frames " + std::to_string(pendingFrames_) + "\n");
        pendingFrames_ = 0;
    }
    out_.write(text + "\n");
}

void SessionRecorder::touches(engine::TouchPhase phase,
                              const std::vector<std::pair<int, engine::Vec2>>& fingers) {
    if (fingers.empty()) return;
    std::string text = phaseWord(phase);
    // Each finger adds id, x and y, giving for example "down 0 100 200 1 923 567".
    for (const auto& [id, p] : fingers)
        text += " " + std::to_string(id) + " " + number(p.x) + " " + number(p.y);
    line(text);
}

void SessionRecorder::backKey() { line("key back"); }
void SessionRecorder::background() { line("background"); }
void SessionRecorder::foreground() { line("foreground"); }
void SessionRecorder::screenshot(const std::filesystem::path& path) {
    // shots/a.png is recorded as shots/replay-a.png, so a replay does not overwrite the picture
    // taken while recording.
    line("shot " + word((path.parent_path() / ("replay-" + path.filename().string())).string()));
}

void SessionRecorder::close() {
    if (!out_.isOpen()) return;
    // Writes the frames after the last event, so the replay runs as long as the session did.
    if (pendingFrames_ > 0) out_.write("frames " + std::to_string(pendingFrames_) + "\n");
    pendingFrames_ = 0;
    out_.close();
}

}  // namespace desktop
