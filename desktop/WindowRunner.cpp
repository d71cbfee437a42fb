#include "desktop/WindowRunner.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/Globals.h"
#include "app/Lifecycle.h"
#include "desktop/DeviceAudio.h"
#include "desktop/InputMapping.h"
#include "desktop/Presenter.h"
#include "desktop/QuietLibraries.h"
#include "desktop/SessionRecorder.h"
#include "desktop/UrlOpener.h"
#include "desktop/WindowOptions.h"
#include "driver/EventLog.h"
#include "driver/Help.h"
#include "driver/PathChecks.h"
#include "driver/Quote.h"
#include "engine/assets/AssetSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/FileRead.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/core/Platform.h"
#include "engine/render/Compositor.h"
#include "engine/store/FileStore.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "screens/Screens.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using engine::Director;

constexpr int kDesignWidth = 1024, kDesignHeight = 768;

int noDisplay() {
    std::fprintf(stderr, "mapleday: no display found; run `mapleday --headless` (see --help)\n");
    return 1;
}

bool isSet(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

// The video drivers for the displays the environment names, in SDL's own order. Naming them
// keeps SDL from falling back to an invisible offscreen window when no display answers.
std::string displayDrivers() {
    std::string list = isSet("DISPLAY") ? "x11" : "";
    if (isSet("WAYLAND_DISPLAY")) list += list.empty() ? "wayland" : ",wayland";
    return list;
}

// One open window playing the game, from the first frame to the window being closed.
class Session {
  public:
    Session(Presenter& presenter, SessionRecorder& recorder, const driver::EventLog& log,
            fs::path shots)
        : presenter_(presenter), recorder_(recorder), log_(log), shots_(std::move(shots)) {
        emulator_.setSurfaceSize(presenter.pixelSize());
    }
    void run();

  private:
    void handle(const SDL_Event& e);
    void handleWindow(const SDL_WindowEvent& e);
    void send(const std::vector<TouchEvent>& events);
    void announce(ForegroundTracker::Change change);
    void resized();
    void drawAndPresent();
    void screenshot();
    // The modifiers as they were when the key event happened: SDL's current state may already
    // be ahead of the event being handled.
    static bool pinchHeld(const SDL_KeyboardEvent& e) {
        return (e.keysym.mod & (KMOD_CTRL | KMOD_SHIFT)) != 0;
    }

    Presenter& presenter_;
    SessionRecorder& recorder_;
    const driver::EventLog& log_;
    const fs::path shots_;  // the screenshot folder, made at the first screenshot
    engine::Compositor compositor_;
    engine::Surface surface_;
    TouchEmulator emulator_;
    ForegroundTracker foreground_;
    bool running_ = true;
};

void Session::run() {
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 deadline = SDL_GetPerformanceCounter();
    while (running_) {
        // An output that can no longer be written ends the session; the caller names it.
        if (recorder_.failed() || log_.failed()) break;
        SDL_Event e;
        while (running_ && SDL_PollEvent(&e)) handle(e);
        if (!running_) break;
        if (foreground_.inBackground()) {
            // The game is paused and nothing moves: keep the picture fresh, wait for events.
            drawAndPresent();
            if (SDL_WaitEventTimeout(&e, 100)) handle(e);
            deadline = SDL_GetPerformanceCounter();
            continue;
        }
        const double interval = Director::instance().frameInterval();
        Director::instance().stepFrame(interval);
        recorder_.frameStepped();
        drawAndPresent();
        // Real-time pacing: one frame per interval; after a stall, start afresh rather than
        // racing through the missed frames.
        deadline += static_cast<Uint64>(interval * static_cast<double>(ticksPerSecond));
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now > deadline + ticksPerSecond / 4) {
            deadline = now;
        } else if (deadline > now) {
            SDL_Delay(static_cast<Uint32>((deadline - now) * 1000 / ticksPerSecond));
        }
    }
}

void Session::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID == presenter_.windowId()) handleWindow(e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                send(emulator_.mouseDown(presenter_.toPixels(e.button.x, e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            send(emulator_.mouseMove(presenter_.toPixels(e.motion.x, e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                send(emulator_.mouseUp(presenter_.toPixels(e.button.x, e.button.y)));
            break;
        case SDL_KEYDOWN:
            if (isPinchModifier(e.key.keysym.sym)) send(emulator_.setPinchHeld(pinchHeld(e.key)));
            if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshot();
            break;
        case SDL_KEYUP:
            if (isPinchModifier(e.key.keysym.sym)) send(emulator_.setPinchHeld(pinchHeld(e.key)));
            if (auto key = gameKeyFor(e.key.keysym.sym)) {
                if (*key == engine::KeyListener::kBackKey) recorder_.backKey();
                Director::instance().keyReleased(*key);
            }
            break;
        default:
            break;
    }
}

void Session::handleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resized();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A finger cannot stay down on a screen the app has left.
            send(emulator_.cancel());
            emulator_.setPinchHeld(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            emulator_.setPinchHeld((SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0);
            break;
        default:
            break;
    }
    announce(foreground_.windowEvent(e.event));
}

// Touches go in through design points, as a replayed recording sends them, so the window and
// its replay hand the game the very same coordinates.
void Session::send(const std::vector<TouchEvent>& events) {
    auto& director = Director::instance();
    for (const auto& event : events) {
        std::vector<std::pair<int, engine::Vec2>> fingers;
        std::vector<engine::TouchPoint> points;
        for (const auto& p : event.points) {
            const engine::Vec2 world = director.viewToWorld(director.surfaceToView(p.pixels));
            fingers.push_back({p.id, world});
            points.push_back({p.id, director.worldToView(world)});
        }
        recorder_.touches(event.phase, fingers);
        director.touches(event.phase, points);
    }
}

void Session::announce(ForegroundTracker::Change change) {
    if (change == ForegroundTracker::Change::Background) {
        recorder_.background();
        app::enterBackground();
    }
    if (change == ForegroundTracker::Change::Foreground) {
        recorder_.foreground();
        app::enterForeground();
    }
}

void Session::resized() {
    const engine::Size pixels = presenter_.pixelSize();
    if (pixels.width < 1 || pixels.height < 1) return;  // minimised to nothing
    Director::instance().setSurfaceSize(pixels);
    emulator_.setSurfaceSize(pixels);
}

void Session::drawAndPresent() {
    compositor_.renderFrame(surface_);
    presenter_.present(surface_);
}

void Session::screenshot() {
    std::error_code ec;
    if (shots_.empty()) {
        std::fprintf(stderr, "mapleday: no folder for screenshots; use --shots DIR\n");
        return;
    }
    fs::create_directories(shots_, ec);
    const fs::path path = fs::absolute(nextScreenshotPath(shots_), ec);
    std::string error;
    recorder_.screenshot(path);
    if (engine::writeScreenshot(surface_, path.string(), &error))
        std::printf("mapleday: screenshot written to %s\n", path.c_str());
    else
        std::fprintf(stderr, "mapleday: cannot write screenshot %s: %s\n", path.c_str(),
                     error.c_str());
    std::fflush(stdout);
}

struct Paths {
    fs::path assets, store, shots;
};

// Where the assets and the store are; all paths checked before any window opens or any file
// is written, as the headless driver checks its own.
std::optional<Paths> resolvePaths(const WindowOptions& options) {
    Paths paths{options.assets.empty() ? defaultAssetFolder() : fs::path(options.assets),
                options.store,
                options.shots.empty()
                    ? defaultShotFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"))
                    : fs::path(options.shots)};
    std::error_code ec;
    if (options.assets.empty() && !fs::is_directory(paths.assets, ec)) {
        std::fprintf(stderr, "mapleday: no asset folder at %s (use --assets DIR)\n",
                     driver::quotedPath(paths.assets.string()).c_str());
        return std::nullopt;
    }
    if (paths.store.empty()) {
        paths.store = defaultStoreFile(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (paths.store.empty()) {
            std::fprintf(stderr, "mapleday: no home folder for the store; use --store FILE\n");
            return std::nullopt;
        }
        // The default store's folder is the program's own, made at the first start. A folder
        // named with --store is the user's: a missing one is a typo, refused as the driver does.
        fs::create_directories(paths.store.parent_path(), ec);
        if (ec) {
            std::fprintf(stderr, "mapleday: cannot make the folder of %s: %s\n",
                         driver::quotedPath(paths.store.string()).c_str(),
                         engine::errorText(ec.value()).c_str());
            return std::nullopt;
        }
    }
    using driver::PathRole;
    std::vector<driver::NamedPath> named = {
        {"--assets", paths.assets.string(), PathRole::Folder},
        {options.store.empty() ? "the store" : "--store", paths.store.string(), PathRole::Store},
    };
    if (!options.log.empty()) named.push_back({"--log", options.log, PathRole::Output});
    if (!options.record.empty()) named.push_back({"--record", options.record, PathRole::Output});
    if (auto problem = driver::pathsProblem(named)) {
        std::fprintf(stderr, "mapleday: %s\n", problem->c_str());
        return std::nullopt;
    }
    return paths;
}

// Hands the game its services: asset folder, the store file, sound output, the page opener.
void installServices(const Paths& paths) {
    engine::setAssetRoot(paths.assets);
    auto& director = Director::instance();
    director.store().setBackend(std::make_unique<engine::FileStore>(paths.store));
    quietenSoundLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (auto audio = DeviceAudio::open()) director.audio().setBackend(std::move(audio));
    } else {
        ENGINE_LOG_WARN("audio", "%s", noSoundWarning(SDL_GetError()).c_str());
    }
    engine::setUrlOpener(openInBrowser);
}

// Gives back what the game held of ours before SDL goes away: the device and the store file.
void releaseServices() {
    auto& director = Director::instance();
    director.store().flush();
    director.audio().setBackend(std::make_unique<engine::SilentAudio>());
    director.store().setBackend(std::make_unique<engine::MemoryStore>());
    engine::setUrlOpener({});
}

}  // namespace

int runWindow(const std::vector<std::string>& args) {
    std::string error;
    auto options = parseWindowOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "mapleday: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(driver::programHelp().c_str(), stdout);
        return 0;
    }
    // SDL_VIDEODRIVER set means the user chose a driver (offscreen, kmsdrm, ...): it decides.
    const std::string drivers = displayDrivers();
    // Bad paths are the user's to mend, display or not.
    const auto paths = resolvePaths(*options);
    if (!paths) return 2;
    if (drivers.empty() && !isSet("SDL_VIDEODRIVER")) return noDisplay();
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return noDisplay();

    // A recording names the seed, so a fresh one each run is still replayable.
    const uint32_t seed = options->seed ? *options->seed : engine::entropySeed() >> 1;
    const int character = options->character.value_or(1);
    SessionRecorder recorder;
    if (!options->record.empty() && !recorder.open(options->record, seed, character, error)) {
        std::fprintf(stderr, "mapleday: %s\n", error.c_str());
        return 2;
    }
    driver::EventLog log;
    if (!log.open(options->log, error)) {
        std::fprintf(stderr, "mapleday: %s\n", error.c_str());
        return 2;
    }
    log.install();

    int status = 1;
    if (auto presenter = Presenter::open("Mapleday", kDesignWidth, kDesignHeight, &error)) {
        // The same start as the headless driver's, so a recording replays to the same result.
        engine::resetMissingAssets();
        engine::seedRandom(seed);
        screens::install();
        app::startHook(nullptr);
        installServices(*paths);
        Which_Character = character;
        if (app::startGame(presenter->pixelSize())) {
            Session(*presenter, recorder, log, paths->shots).run();
            status = 0;
            for (const std::string* failure : {&recorder.failure(), &log.failure()})
                if (!failure->empty() && status == 0) {
                    std::fprintf(stderr, "mapleday: %s\n", failure->c_str());
                    status = 2;
                }
        } else {
            std::fprintf(stderr, "mapleday: the game did not start\n");
        }
        app::shutdown();
        // What the window does to close its own files is not part of the run's log.
        log.uninstall();
        releaseServices();
    } else {
        std::fprintf(stderr, "mapleday: cannot open a window: %s\n", error.c_str());
    }
    SDL_Quit();
    return status;
}

}  // namespace desktop
