// A session played in a real (offscreen) window and recorded, then replayed headless: the
// replay's event log is the recording's, line for line.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/SessionRecorder.h"
#include "desktop/TempFolder.h"
#include "desktop/WindowRunner.h"
#include "driver/Driver.h"
#include "driver/Script.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void push(SDL_Event e) { SDL_PushEvent(&e); }
void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    push(e);
}
void key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    push(e);
}

// Waits until the window's event log (flushed line by line) holds `text`, at most 60 s: the
// player goes by what the game has shown, not by the clock, so a slow machine plays the same.
bool logShows(const std::filesystem::path& log, const std::string& text) {
    for (int i = 0; i < 6000; ++i) {
        std::ifstream in(log);
        std::stringstream all;
        all << in.rdbuf();
        if (all.str().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The player, on another thread, as SDL events: the play button once the title screen shows
// (window y is down), the back key once the carousel shows, then a drag and the window closed.
void play(const std::filesystem::path& log) {
    while (!SDL_WasInit(SDL_INIT_VIDEO)) std::this_thread::sleep_for(5ms);
    logShows(log, "\"name\":\"Main_Screen\"");
    std::this_thread::sleep_for(200ms);
    mouse(SDL_MOUSEBUTTONDOWN, 525, 768 - 255);
    std::this_thread::sleep_for(50ms);
    mouse(SDL_MOUSEBUTTONUP, 525, 768 - 255);
    logShows(log, "\"name\":\"Level_Selection\"");
    std::this_thread::sleep_for(1500ms);  // the back key is ignored during a screen's first second
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    std::this_thread::sleep_for(300ms);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    for (int x = 110; x <= 200; x += 30) {
        std::this_thread::sleep_for(20ms);
        mouse(SDL_MOUSEMOTION, x, 100);
    }
    mouse(SDL_MOUSEBUTTONUP, 200, 100);
    std::this_thread::sleep_for(200ms);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
}

TEST(RecordReplayTest, AReplayedRecordingLogsWhatTheWindowLogged) {
    const auto dir = desktop::testing::freshTempFolder();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string recording = (dir / "session.txt").string();
    const std::string windowLog = (dir / "window.jsonl").string();
    const std::string replayLog = (dir / "replay.jsonl").string();

    std::thread player(play, dir / "window.jsonl");
    const int status = desktop::runWindow({"--record", recording, "--log", windowLog, "--store",
                                           (dir / "store.json").string(), "--assets",
                                           MAPLEDAY_ASSETS_DIR, "--seed", "77"});
    player.join();
    ASSERT_EQ(status, 0);

    const auto script = lines(recording);
    ASSERT_GE(script.size(), 4u);
    EXPECT_EQ(script[1], "seed 77");
    EXPECT_EQ(script[2], "character 1");
    std::ifstream source(recording);
    std::stringstream text;
    text << source.rdbuf();
    driver::ScriptError error;
    ASSERT_TRUE(driver::parseScript(text.str(), error)) << error.message;

    ASSERT_EQ(driver::runHeadless({"--script", recording, "--log", replayLog, "--assets",
                                   MAPLEDAY_ASSETS_DIR, "--no-render"}),
              0);
    const auto recorded = lines(windowLog), replayed = lines(replayLog);
    // The journey happened: the carousel was shown (and, on all but a crawling machine, left
    // again by the back key); whatever happened, the replay logs the same.
    int scenes = 0;
    for (const auto& line : recorded) scenes += line.find("\"ev\":\"scene\"") != line.npos;
    EXPECT_GE(scenes, 3) << "splash, main screen, carousel";
    EXPECT_EQ(recorded, replayed);
}

TEST(RecordReplayTest, RecorderWritesFramesBeforeEachInputAndAtTheEnd) {
    const auto dir = desktop::testing::freshTempFolder();
    const std::string file = (dir / "r.txt").string();
    std::string error;
    {
        desktop::SessionRecorder recorder;
        ASSERT_TRUE(recorder.open(file, 3, 2, error)) << error;
        recorder.frameStepped();
        recorder.frameStepped();
        recorder.touches(engine::TouchPhase::Began, {{0, {10.5f, 20}}, {1, {30, 40}}});
        recorder.backKey();
        recorder.frameStepped();
        recorder.screenshot("/pictures/my shots/mapleday-shot-001.png");
        recorder.frameStepped();
    }
    EXPECT_EQ(lines(file),
              (std::vector<std::string>{
                  "# recorded in the window; replay: mapleday --headless --script FILE", "seed 3",
                  "character 2", "frames 2", "down 0 10.5 20 1 30 40", "key back", "frames 1",
                  "shot \"/pictures/my shots/replay-mapleday-shot-001.png\"", "frames 1"}));
    desktop::SessionRecorder other;
    EXPECT_FALSE(other.open((dir / "no" / "such" / "folder.txt").string(), 1, 1, error));
    EXPECT_NE(error.find("cannot write the recording"), std::string::npos);
}

}  // namespace
