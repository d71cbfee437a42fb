/*
 * Runs the game without a window: construction sets up process-wide engine state and starts the
 * game, callers then alternate between putting input in and stepping fixed-length frames, and
 * destruction puts the shared state back. The director is a singleton, so sessions must follow one
 * another rather than overlap. Gestures are built from touch events with frames stepped between
 * them, and all drawing reuses one compositor and one surface.
 */
#include "driver/Session.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "app/Globals.h"
#include "app/Lifecycle.h"
#include "bridge/HostCallbacks.h"
#include "engine/assets/AssetSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/core/Listeners.h"
#include "engine/core/Platform.h"
#include "engine/store/FileStore.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "screens/Screens.h"

namespace driver {

using engine::Director;

Session::Session(const SessionSetup& setup) : render_(setup.render) {
    engine::setAssetRoot(setup.assets);
    engine::resetMissingAssets();
    engine::seedRandom(setup.seed);
    // Headless: the "url" trace is all there is of an opened page.
    engine::setUrlOpener([](const std::string&) {});
    screens::install();
    app::startHook(nullptr);
    Director& director = Director::instance();
    // Both backends go in before startGame, so whatever the start sequence stores or plays already
    // reaches them. An empty path leaves the director's present store in place.
    if (!setup.store.empty())
        director.store().setBackend(std::make_unique<engine::FileStore>(setup.store));
    director.audio().setBackend(std::make_unique<engine::SilentAudio>());
    Which_Character = setup.character;
    started_ = app::startGame(setup.size);
}

Session::~Session() {
    Director& director = Director::instance();
    app::shutdown();
    director.reset();
    // the next run in this process starts from the defaults, not this run's file
    director.store().setBackend(std::make_unique<engine::MemoryStore>());
    director.audio().setBackend(std::make_unique<engine::SilentAudio>());
    engine::setUrlOpener({});
}

void Session::frame() {
    // The observers run outside the timed stretch, so their own work does not count towards
    // lastFrameSeconds_.
    if (beforeFrame_) beforeFrame_();
    auto begin = std::chrono::steady_clock::now();
    // Applied ahead of the step, so what the host asked for takes effect within this same frame.
    bridge::applyHostRequests();
    Director& director = Director::instance();
    director.stepFrame(kFrame);
    if (render_) compositor_.renderFrame(surface_);
    lastFrameSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (afterFrame_) afterFrame_();
}

void Session::frames(long n) {
    // The check is asked before each frame, so one that is already true lets no frame run.
    for (long i = 0; i < n && !(stop_ && stop_()); ++i) frame();
}

void Session::wait(double seconds) {
    // a tiny tolerance so that 0.5 s is 30 frames, not 31 from rounding
    frames(long(std::ceil(seconds * 60 - 1e-6)));
}

void Session::touch(engine::TouchPhase phase, int id, engine::Vec2 point) {
    touches(phase, {{id, point}});
}

void Session::touches(engine::TouchPhase phase,
                      const std::vector<std::pair<int, engine::Vec2>>& points) {
    Director& director = Director::instance();
    std::vector<engine::TouchPoint> view;
    // Callers give design points and the director takes view points. All fingers go on in one
    // call, as a single event.
    for (const auto& [id, p] : points) view.push_back({id, director.worldToView(p)});
    director.touches(phase, view);
}

void Session::tap(engine::Vec2 p) {
    touch(engine::TouchPhase::Began, 0, p);
    // The game gets one step with the finger down. No frame follows the release, so the caller
    // steps on to see what the tap led to.
    frame();
    touch(engine::TouchPhase::Ended, 0, p);
}

namespace {
engine::Vec2 lerp(engine::Vec2 a, engine::Vec2 b, double f) {
    return {float(a.x + (b.x - a.x) * f), float(a.y + (b.y - a.y) * f)};
}
}  // namespace

void Session::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    touch(engine::TouchPhase::Began, 0, from);
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last move land on the end point: 4 steps from x 100 to 300
        // give 150, 200, 250 and 300.
        touch(engine::TouchPhase::Moved, 0, lerp(from, to, double(i) / steps));
        frame();
    }
    touch(engine::TouchPhase::Ended, 0, to);
}

void Session::pinch(engine::Vec2 a0, engine::Vec2 b0, engine::Vec2 a1, engine::Vec2 b1, int steps) {
    touches(engine::TouchPhase::Began, {{0, a0}, {1, b0}});
    for (int i = 1; i <= steps; ++i) {
        double f = double(i) / steps;
        touches(engine::TouchPhase::Moved, {{0, lerp(a0, a1, f)}, {1, lerp(b0, b1, f)}});
        frame();
    }
    touches(engine::TouchPhase::Ended, {{0, a1}, {1, b1}});
}

// The game acts on releases only; the director's front-door call also holds keys back during
// a transition, as it does for the window and the host.
void Session::keyBack() { Director::instance().keyReleased(engine::KeyListener::kBackKey); }

void Session::background() { app::enterBackground(); }
void Session::foreground() { app::enterForeground(); }

// The reference is to the surface that later frames draw over, so copy whatever must outlast the
// next one.
const engine::Surface& Session::currentFrame() {
    // drawn anew: input since the last frame may have changed what is shown
    compositor_.renderFrame(surface_);
    return surface_;
}

bool Session::shot(const std::string& path, std::string& error) {
    if (!render_) {
        error = "shot needs drawing, but this run has --no-render";
        return false;
    }
    return engine::writeScreenshot(currentFrame(), path, &error);
}

}  // namespace driver
