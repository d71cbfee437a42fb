// Drawing cost of every registered screen (and of each further state the tour shows) at the
// design size and at a phone's and a tablet's surface, by one thread, or by two for frames that
// draw much where the process may use two cores (taskset chooses). Frame after frame of the
// running game, in one run and interleaved so the ratios are fair: the frame drawn as the game
// draws it (only what changed), the same frame drawn whole, and a memcpy of the screen's
// full-window layers, the memory-bound floor. The tracked and the whole frame take turns at
// going first (the first one meets colder caches); each order's median is reported, and the
// ratios use the medians over both.
// Targets: a still screen's frame at most 0.05 of its full redraw, the night room at most 0.5;
// every full redraw at most 3 times the memcpy of its layers. A row whose screen shows no
// picture, or misses one, fails the run.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ScreenRows.h"
#include "app/Navigation.h"
#include "driver/EventLog.h"
#include "driver/NodeDump.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "driver/Session.h"
#include "driver/TourSteps.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/TreeDrawing.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/ImageDecoder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 180;  // 3 s of the game

// Medians in ms per frame; "first" and "second" by the order the frame was drawn in.
struct Result {
    std::string name;
    double damaged = 0, full = 0, copy = 0;
    double damagedFirst = 0, damagedSecond = 0, fullFirst = 0, fullSecond = 0;
    double drawnShare = 0;  // of the surface, per damage-tracked frame
    int layers = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}
std::vector<Result> results;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The pictures drawn now, and how many of them cover (nearly) the whole surface.
void countPictures(engine::Size surface, int& pictures, int& layers) {
    pictures = layers = 0;
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return;
    const engine::AffineTransform design =
        engine::exactFit(engine::Director::instance().windowSize(), surface);
    engine::visitDraws(
        scene, scene->toParentTransform().then(design),
        [&](engine::Node* node, const engine::AffineTransform& toSurface, float) {
            const engine::Rect box = node->drawnBounds(toSurface);
            if (box.size.width <= 0) return;
            ++pictures;
            const float w = std::min(box.maxX(), surface.width) - std::max(box.minX(), 0.f);
            const float h = std::min(box.maxY(), surface.height) - std::max(box.minY(), 0.f);
            if (w > 0 && h > 0 && w * h >= 0.9f * surface.width * surface.height) ++layers;
        });
}

void FrameCosts(benchmark::State& state, const bench::Row& row) {
    driver::EventLog log;
    std::string why;
    const std::unique_ptr<driver::Session> game = bench::startRow(row, log, why);
    if (!game) return bench::fail(state, row.name + ": " + why);
    driver::Session& session = *game;

    const engine::Size size = engine::Director::instance().surfaceSize();
    int pictures = 0, layers = 0;
    countPictures(size, pictures, layers);
    if (pictures == 0) return bench::fail(state, row.name + ": no picture is drawn");

    engine::Compositor tracked, whole;
    whole.setDamageTracking(false);
    engine::Surface trackedFrame, wholeFrame;
    // Both surfaces are made (and their pages supplied by the kernel) before the timing: the
    // rows compare frames of a running game, not its first one.
    tracked.renderFrame(trackedFrame);
    whole.renderFrame(wholeFrame);
    const size_t bytes = size_t(size.width) * size_t(size.height) * 4;
    const int copies = std::max(layers, 1);
    std::vector<uint8_t> from(bytes * copies, 0x5a), to(bytes * copies);

    Result r;
    r.name = row.name;
    r.layers = layers;
    // ms per frame: tracked and whole, each as the first and as the second of the pair
    std::vector<double> damaged[2], full[2], copy;
    const auto timed = [](auto&& draw) {
        const auto t0 = Clock::now();
        draw();
        return ms(Clock::now() - t0);
    };
    int frames = 0;
    double fullSum = 0;
    for (auto _ : state) {
        for (; frames < kFrames && driver::runningScreenClass() == row.screen; ++frames) {
            session.frame();
            const int order = frames % 2;  // 0: the tracked frame first
            const auto drawTracked = [&] { tracked.renderFrame(trackedFrame); };
            const auto drawWhole = [&] { whole.renderFrame(wholeFrame); };
            if (order == 0) {
                damaged[0].push_back(timed(drawTracked));
                full[1].push_back(timed(drawWhole));
            } else {
                full[0].push_back(timed(drawWhole));
                damaged[1].push_back(timed(drawTracked));
            }
            copy.push_back(timed([&] {
                std::memcpy(to.data(), from.data(), bytes * copies);
                benchmark::DoNotOptimize(to.data());
            }));
            fullSum += full[order == 0 ? 1 : 0].back();
            r.drawnShare += double(tracked.lastDrawnPixels()) / (size.width * size.height);
        }
        state.SetIterationTime(fullSum / 1000 / std::max(frames, 1));
    }
    if (frames < kFrames / 2) return bench::fail(state, row.name + ": left the screen");
    // never a blank frame: the picture has more than one colour
    if (bench::blank(wholeFrame)) return bench::fail(state, row.name + ": the frame is blank");
    const auto both = [](const std::vector<double>* v) {
        std::vector<double> all(v[0]);
        all.insert(all.end(), v[1].begin(), v[1].end());
        return all;
    };
    r.damaged = median(both(damaged)), r.full = median(both(full)), r.copy = median(copy);
    r.damagedFirst = median(damaged[0]), r.damagedSecond = median(damaged[1]);
    r.fullFirst = median(full[0]), r.fullSecond = median(full[1]);
    r.drawnShare /= frames;
    state.counters["damaged_ms"] = r.damaged;
    state.counters["damaged_first_ms"] = r.damagedFirst;
    state.counters["damaged_second_ms"] = r.damagedSecond;
    state.counters["full_ms"] = r.full;
    state.counters["full_first_ms"] = r.fullFirst;
    state.counters["full_second_ms"] = r.fullSecond;
    state.counters["memcpy_ms"] = r.copy;
    state.counters["damaged/full"] = r.damaged / r.full;
    state.counters["full/memcpy"] = r.full / r.copy;
    state.counters["layers"] = layers;
    results.push_back(r);
}

// A screenshot of the main screen with the settings screenshots are written with.
void Screenshot(benchmark::State& state) {
    driver::SessionSetup setup;
    setup.assets = bench::assetDir();
    driver::Session session(setup);
    session.wait(3);
    if (driver::runningScreenClass() != "Main_Screen") return bench::fail(state, "no main screen");
    const engine::Surface& frame = session.currentFrame();
    const std::string path = std::filesystem::temp_directory_path() / "mapleday_bench_shot.png";
    for (auto _ : state) {
        std::string error;
        if (!engine::writeScreenshot(frame, path, &error)) return bench::fail(state, error);
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void printSummary() {
    if (results.empty()) return;
    std::printf("\nmedian ms per frame; 1st/2nd: drawn first or second of the pair\n");
    std::printf("%-44s %8s %8s %8s %8s %8s %8s %8s %8s %8s %7s %6s\n", "frame", "damaged",
                "dmg 1st", "dmg 2nd", "full", "full 1st", "full 2nd", "memcpy", "dmg/full",
                "full/cpy", "drawn", "layers");
    for (const Result& r : results)
        std::printf("%-44s %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.2f %6.1f%% %6d\n",
                    r.name.c_str(), r.damaged, r.damagedFirst, r.damagedSecond, r.full, r.fullFirst,
                    r.fullSecond, r.copy, r.damaged / r.full, r.full / r.copy, 100 * r.drawnShare,
                    r.layers);
}

}  // namespace

int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    // at the design size, a phone's and a tablet's
    bench::registerRows("Frame/", FrameCosts, {{1024, 768}, {2400, 1080}, {2048, 1536}});
    benchmark::RegisterBenchmark("Screenshot/Main_Screen", Screenshot)
        ->Unit(benchmark::kMillisecond);
    const int status = bench::runAll(argc, argv);
    printSummary();
    return status;
}
