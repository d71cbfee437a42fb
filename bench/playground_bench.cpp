// The playground's frames as the headless game runs them (logic, then the drawing of what
// changed) at scale 1 and at scale 2: still, with only the boat sailing, and panned by a
// finger on every frame, so the whole window changes each time. Beside each frame, in the same
// run, a memcpy of the frame's bytes: the memory-bound floor the frame is measured against.
// Target: at least 250 drawn frames/s in every row.
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/Globals.h"
#include "app/Navigation.h"
#include "driver/NodeDump.h"
#include "driver/Session.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "levels/playground/EXZoomController.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void PlayGroundFrames(benchmark::State& state, float scale, bool panning) {
    bench::MissingAssets missing;
    driver::SessionSetup setup;
    setup.assets = bench::assetDir();
    driver::Session session(setup);
    if (!session.started()) return bench::fail(state, "the game did not start");
    session.wait(0.1);
    auto& director = engine::Director::instance();
    const app::SceneFactory create = app::findScreen("PlayGround");
    if (!create) return bench::fail(state, "no PlayGround in the registry");
    director.replaceScene(create());
    session.wait(1.5);
    if (driver::runningScreenClass() != "PlayGround" || !Main_Layer || !controller)
        return bench::fail(state, "the playground is not running");
    if (scale > 1) session.pinch({412, 384}, {612, 384}, {112, 384}, {912, 384}, 10);
    if (Main_Layer->scale() != scale)
        return bench::fail(state,
                           "the play area is at scale " + std::to_string(Main_Layer->scale()));
    // the middle of the play area, so a finger going to and fro keeps it moving
    controller->updatePosition({-512, 0});
    session.frame();
    if (!missing.files().empty()) return bench::fail(state, "missing " + *missing.files().begin());

    const engine::Size surface = director.surfaceSize();
    const size_t bytes = size_t(surface.width) * size_t(surface.height) * 4;
    std::vector<uint8_t> from(bytes, 0x5a), to(bytes);
    const engine::Vec2 before = Main_Layer->position();
    if (panning) session.touch(engine::TouchPhase::Began, 0, {700, 650});
    double frameTime = 0, copyTime = 0;
    long frames = 0;
    for (auto _ : state) {
        if (panning) {
            const float x = (frames / 20) % 2 ? 700 : 500;  // 20 frames each way
            session.touch(engine::TouchPhase::Moved, 0, {x, 650});
        }
        auto t0 = Clock::now();
        session.frame();
        auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        frameTime += seconds(t1 - t0);
        copyTime += seconds(t2 - t1);
        ++frames;
        state.SetIterationTime(seconds(t1 - t0));
    }
    if (panning) {
        session.touch(engine::TouchPhase::Ended, 0, {700, 650});
        if (Main_Layer->position() == before)
            return bench::fail(state, "the play area never moved");
    }
    if (driver::runningScreenClass() != "PlayGround")
        return bench::fail(state, "the playground did not stay up");
    state.counters["frames/s"] = frames / frameTime;
    state.counters["frame_ms"] = 1000 * frameTime / frames;
    state.counters["memcpy_ms"] = 1000 * copyTime / frames;
    state.counters["frame/memcpy"] = frameTime / copyTime;
}

}  // namespace

int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    for (float scale : {1.0f, 2.0f})
        for (bool panning : {false, true}) {
            const std::string name = "PlayGroundFrames/scale:" + std::to_string(int(scale)) +
                                     (panning ? "/panning" : "/still");
            benchmark::RegisterBenchmark(name.c_str(), PlayGroundFrames, scale, panning)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    return bench::runAll(argc, argv);
}
