#pragma once
// The rows of the per-screen benchmarks: every registered screen, and each further state the
// tour shows of it, put up in a running game and left to settle before anything is timed.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/Navigation.h"
#include "driver/EventLog.h"
#include "driver/NodeDump.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "driver/Session.h"
#include "driver/TourSteps.h"
#include "engine/core/Director.h"
#include "engine/render/Compositor.h"

namespace bench {

struct Row {
    std::string screen;
    std::vector<const driver::TourStep*> steps;  // run in order after the screen settled
    std::string name;
    engine::Size surface{1024, 768};
};

// From the screen registry, so a screen added to the game adds its row; at each surface size
// (rows at the design size keep their plain names, others are named after their size).
inline std::vector<Row> screenRows(const std::vector<engine::Size>& surfaces) {
    {
        driver::SessionSetup setup;
        setup.assets = assetDir();
        setup.render = false;
        driver::Session installs(setup);
    }
    std::vector<Row> rows;
    for (const engine::Size surface : surfaces) {
        const std::string size = surface.width == 1024 && surface.height == 768
                                     ? ""
                                     : std::to_string(int(surface.width)) + "x" +
                                           std::to_string(int(surface.height)) + "/";
        for (const app::ScreenEntry& entry : app::screens()) {
            rows.push_back({entry.name, {}, size + entry.name, surface});
            std::vector<const driver::TourStep*> steps;
            for (const driver::TourStep& step : driver::tourSteps()) {
                if (entry.name != std::string(step.screen)) continue;
                steps.push_back(&step);
                rows.push_back({entry.name, steps, size + entry.name + "/" + step.label, surface});
            }
        }
    }
    return rows;
}

// Puts the row's screen up and lets it settle: 2 s, or 0.1 s and the director paused for a
// screen that leaves by itself sooner (the splash), so it can be drawn at all.
inline bool settle(driver::Session& session, const Row& row, driver::EventLog& log,
                   std::string& why) {
    auto& director = engine::Director::instance();
    const app::SceneFactory create = app::findScreen(row.screen);
    director.replaceScene(create());
    session.frame();
    for (int i = 0; i < 120; ++i) {
        if (driver::runningScreenClass() != row.screen) {
            director.replaceScene(create());
            session.frame();
            session.wait(0.1);
            director.pause();
            break;
        }
        session.frame();
    }
    for (const driver::TourStep* step : row.steps) {
        driver::ScriptError error;
        auto script = driver::parseScript(step->script, error);
        const driver::RunResult run =
            script ? driver::runScript(*script, session, log) : driver::RunResult{2, error.message};
        if (run.status != 0) {
            why = std::string(step->label) + ": " + run.message;
            return false;
        }
    }
    if (driver::runningScreenClass() != row.screen) {
        why = "the screen did not stay up";
        return false;
    }
    return true;
}

// A game running the row's screen, settled, not drawing (the benchmark draws), with every picture
// it asked for found; null with `why` set when that cannot be had.
inline std::unique_ptr<driver::Session> startRow(const Row& row, driver::EventLog& log,
                                                 std::string& why) {
    MissingAssets missing;
    driver::SessionSetup setup;
    setup.assets = assetDir();
    setup.render = false;
    setup.size = row.surface;
    auto session = std::make_unique<driver::Session>(setup);
    if (!session->started()) {
        why = "the game did not start";
        return nullptr;
    }
    session->wait(0.1);
    if (!settle(*session, row, log, why)) return nullptr;
    if (!missing.files().empty()) {
        why = "missing " + *missing.files().begin();
        return nullptr;
    }
    return session;
}

// Whether a frame shows one colour only: no picture.
inline bool blank(const engine::Surface& frame) {
    const auto& px = frame.pixels;
    return std::all_of(px.begin(), px.end(), [&](uint32_t p) { return p == px.front(); });
}

// One benchmark a row, named `prefix` and the row, run once and timed by the benchmark itself.
template <class Benchmark>
void registerRows(const std::string& prefix, Benchmark run,
                  const std::vector<engine::Size>& surfaces = {{1024, 768}}) {
    static const std::vector<Row> rows = screenRows(surfaces);
    for (const Row& row : rows)
        benchmark::RegisterBenchmark((prefix + row.name).c_str(), run, row)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
