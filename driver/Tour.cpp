/*
 * Plays one game session through its screens and saves pictures of them. Arguments become options,
 * the session goes through the opening screens by waiting and tapping, and the screens not yet
 * seen are put up by replacing the scene. A screen's first picture is followed by its scripted
 * states. The first failure is kept in the shared result, where it ends the tour, holds back the
 * contact sheet and decides the exit status.
 */
#include "driver/Tour.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "app/Navigation.h"
#include "driver/ContactSheet.h"
#include "driver/Driver.h"
#include "driver/EventLog.h"
#include "driver/Help.h"
#include "driver/NodeDump.h"
#include "driver/NodeQuery.h"
#include "driver/Options.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "driver/Session.h"
#include "driver/TourSteps.h"
#include "engine/core/Director.h"
#include "engine/texture/ImageDecoder.h"

namespace driver {
namespace {

// Holds references to the caller's options, stream, result and log, so it must not outlive them.
// frames_ and titles_ grow together, one entry per picture, because the contact sheet pairs them
// by position.
class Tour {
  public:
    Tour(const TourOptions& options, std::ostream& progress, TourResult& result, EventLog& log)
        : options_(options), progress_(progress), result_(result), log_(log) {}

    // Waits (at most `limit` seconds) for a screen to be running.
    bool waitFor(Session& session, const std::string& screen, double limit) {
        // The limit is counted in simulated frames, so 2 s is at most 120 of them; a screen that
        // is already running costs none.
        for (long i = 0; i < long(limit * 60) && runningScreenClass() != screen; ++i)
            session.frame();
        return runningScreenClass() == screen;
    }

    void shoot(Session& session) {
        std::string screen = runningScreenClass();
        if (screen.empty() || visited_.count(screen)) return;
        visited_.insert(screen);
        shootAs(session, screen, "");
        // Steps run in table order, each from the state the one before left, so after an error the
        // rest are skipped.
        for (const TourStep& step : tourSteps())
            if (result_.error.empty() && screen == step.screen) runStep(session, step);
    }

    // A screen's further state: its script, then a picture named after the step.
    void runStep(Session& session, const TourStep& step) {
        ScriptError parseError;
        auto script = parseScript(step.script, parseError);
        // A script that does not parse becomes a failed run with status 2, so one check below
        // covers both kinds of failure.
        RunResult run =
            script ? runScript(*script, session, log_) : RunResult{2, parseError.message};
        if (run.status != 0) {
            result_.error = std::string(step.screen) + " " + step.label + ": " + run.message;
            return;
        }
        // A script can tap its way to another screen, and the picture would then carry the wrong
        // screen's name.
        if (runningScreenClass() != step.screen) {
            result_.error = std::string(step.screen) + " " + step.label + ": left the screen";
            return;
        }
        shootAs(session, step.screen, step.label);
    }

    // "NN_<screen>[_<state>].png", captioned "NN <screen>: <state>" on the contact sheet.
    void shootAs(Session& session, const std::string& screen, const std::string& state) {
        char number[16];
        // The number is the count of pictures saved so far, starting at 00. With three saved, the
        // step "four" of BagView gives "03_BagView_four.png" and the caption "03 BagView: four".
        std::snprintf(number, sizeof number, "%02zu", result_.shots.size());
        auto path = std::filesystem::path(options_.out) /
                    (number + ("_" + screen) + (state.empty() ? "" : "_" + state) + ".png");
        titles_.push_back(number + (" " + screen) + ": " + (state.empty() ? "start" : state));
        const engine::Surface& frame = session.currentFrame();
        frames_.push_back(sheetTile(frame));  // the sheet's tile, not the frame: a tour of
                                              // many pictures keeps little
        std::string error;
        if (!engine::writeScreenshot(frame, path.string(), &error)) {
            result_.error = error;
            return;
        }
        result_.shots.push_back(path.string());
        progress_ << "tour: " << path.string() << "\n";
    }

    // The real way in where it is easy (splash, main screen, carousel), then every other
    // screen by replacing the scene.
    void run(Session& session) {
        session.wait(0.25);
        shoot(session);  // the splash, before it leaves at 0.5 s
        // A screen that does not come up, or a button that cannot be reached, is no error here;
        // the loop below takes the listed screens that are still unvisited.
        if (waitFor(session, "Main_Screen", 2)) {
            session.wait(options_.settle);
            shoot(session);
            if (engine::Node* play =
                    reachableShowing(runningRoot(), "MainScreen_play-button.png")) {
                session.tap(windowBox(play).center());
                if (waitFor(session, "Level_Selection", 3)) {
                    session.wait(options_.settle);
                    shoot(session);
                }
            }
        }
        for (const auto& entry : app::screens()) {
            if (!result_.error.empty()) return;
            if (visited_.count(entry.name)) continue;
            engine::Director::instance().replaceScene(entry.createScene());
            // With the default settle of 2 s, this frame and the wait make 121 frames before the
            // picture.
            session.frame();
            session.wait(options_.settle);
            // The picture is named after the class running by now, not after the entry, so a
            // screen that has moved on is filed as what it shows, or passed over if that was
            // already visited.
            shoot(session);
        }
    }

    void writeSheet() {
        if (frames_.empty() || !result_.error.empty()) return;
        engine::Surface sheet = contactSheet(frames_, titles_);
        auto path = (std::filesystem::path(options_.out) / "contact_sheet.png").string();
        std::string error;
        if (!engine::writePng(path, sheet.width, sheet.height, sheet.pixels.data(), &error)) {
            result_.error = error;
            return;
        }
        result_.sheet = path;
        progress_ << "tour: " << path << "\n";
    }

  private:
    const TourOptions& options_;
    std::ostream& progress_;
    TourResult& result_;
    EventLog& log_;
    std::set<std::string> visited_;
    std::vector<engine::Surface> frames_;
    std::vector<std::string> titles_;  // one for each frame
};

}  // namespace

TourResult runTourWith(const TourOptions& options, std::ostream& progress) {
    TourResult result;
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    // A folder that already exists is not an error, so a tour can write into the same place again.
    if (ec) {
        result.error = "cannot make " + options.out + ": " + ec.message();
        return result;
    }
    EventLog log;
    // Installed before the session is made, so assets found missing during the start are logged
    // too. The inner block ends the session before the list is read, which lets shutdown finish
    // first.
    log.install();
    {
        SessionSetup setup;
        setup.assets = options.assets.empty() ? defaultAssetDir() : options.assets;
        Session session(setup);
        if (!session.started()) {
            result.error = "the game did not start";
            return result;
        }
        Tour tour(options, progress, result, log);
        tour.run(session);
        tour.writeSheet();
    }
    result.missing.assign(log.missing().begin(), log.missing().end());
    reportMissing(log, std::cerr);
    return result;
}

int runTour(const std::vector<std::string>& args) {
    if (asksForHelp(args)) {
        std::cout << tourHelp();
        return 0;
    }
    TourOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option given last has no value and falls through to the bad option message, as
        // "--out" alone does.
        bool hasValue = i + 1 < args.size();
        if (args[i] == "--out" && hasValue) {
            options.out = args[++i];
        } else if (args[i] == "--assets" && hasValue) {
            options.assets = args[++i];
        } else {
            std::cerr << "mapleday tour: bad option " << args[i] << "\n" << tourHelp();
            // Status 2 stands for unusable arguments, 1 for a tour that failed and 0 for success
            // or help.
            return 2;
        }
    }
    if (options.out.empty()) {
        std::cerr << "mapleday tour: --out DIR is needed\n" << tourHelp();
        return 2;
    }
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as not a folder instead
    // of throwing.
    if (!options.assets.empty() && !std::filesystem::is_directory(options.assets, ec)) {
        std::cerr << "mapleday tour: --assets " << options.assets << " is not a folder\n";
        return 2;
    }
    TourResult result = runTourWith(options, std::cout);
    if (!result.error.empty()) {
        std::cerr << "mapleday tour: " << result.error << "\n";
        return 1;
    }
    std::cout << "tour: " << result.shots.size() << " screenshots and a contact sheet in "
              << std::filesystem::absolute(options.out).string() << "\n";
    return 0;
}

}  // namespace driver
