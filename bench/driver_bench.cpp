// Speed of headless runs: logic-only frames on the main screen, and frames drawn at 1024 x 768
// on every screen that exists.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Navigation.h"
#include "driver/NodeDump.h"
#include "driver/Options.h"
#include "driver/Session.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "screens/Screens.h"

namespace {

driver::SessionSetup setup(bool render) {
    driver::SessionSetup s;
    s.assets = driver::defaultAssetDir();
    s.render = render;
    return s;
}

// The main screen, logic only: what `--no-render` scripts and the monkey run at.
void NoRenderFramesOnMainScreen(benchmark::State& state) {
    driver::Session session(setup(false));
    session.wait(3);  // past the splash and the play button's shake
    if (driver::runningScreenClass() != "Main_Screen") state.SkipWithError("no main screen");
    for (auto _ : state) session.frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(NoRenderFramesOnMainScreen);

// One screen, drawn every frame at 1024 x 768, after it has settled for 2 s.
void DrawnFrames(benchmark::State& state, const app::ScreenEntry* entry) {
    driver::Session session(setup(true));
    session.wait(1);
    auto& director = engine::Director::instance();
    director.replaceScene(entry->createScene());
    bool splash = std::string(entry->name) == "SplashScreen";
    session.wait(splash ? 0.1 : 2);
    // the splash leaves after 0.5 s; paused, it stays and is still drawn (it has no actions)
    if (splash) director.pause();
    if (driver::runningScreenClass() != entry->name) state.SkipWithError("screen not running");
    for (auto _ : state) session.frame();
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    // The table of screens is installed by a session; the rows are made before any runs.
    screens::install();
    for (const auto& entry : app::screens())
        benchmark::RegisterBenchmark(("DrawnFrames/" + std::string(entry.name)).c_str(),
                                     DrawnFrames, &entry)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
