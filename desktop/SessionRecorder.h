#pragma once
// Writes what a player does in the window as a headless-driver script, as it happens: the seed
// and character first, then each input with the whole frames that passed before it. Every line
// is flushed when it is written, so the file is a complete script whenever the program ends.
// A pipe with no reader is refused when opened; a write that fails is kept (`failed`).
//
//   seed 1234
//   character 1
//   frames 97
//   down 0 512.5 300
//   frames 3
//   move 0 530 300
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/OutputFile.h"
#include "engine/base/Geometry.h"
#include "engine/core/EventDispatcher.h"

namespace desktop {

class SessionRecorder {
  public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates (or empties) the file and writes the header. False with `error` when it cannot.
    bool open(const std::string& path, uint32_t seed, int character, std::string& error);
    bool isOpen() const { return out_.isOpen(); }
    // Set once a write has failed: the session must stop, naming it.
    bool failed() const { return out_.failed(); }
    const std::string& failure() const { return out_.error(); }

    void frameStepped() { ++pendingFrames_; }
    // One touch event, fingers in design points.
    void touches(engine::TouchPhase phase,
                 const std::vector<std::pair<int, engine::Vec2>>& fingers);
    void backKey();
    void background();
    void foreground();
    // A screenshot written to `path`: the replay writes its own beside it, "replay-" before the
    // name, never over the player's and never into the folder the replay happens to run in.
    void screenshot(const std::filesystem::path& path);
    // Writes the frames since the last input, so a replay ends where the session ended.
    void close();

  private:
    void line(const std::string& text);
    driver::OutputFile out_;
    long pendingFrames_ = 0;
};

}  // namespace desktop
