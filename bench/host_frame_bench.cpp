// What a host pays for its frames: every registered screen (and each further state the tour
// shows) at 1024 x 768 on one core, frame after frame of the running game, drawn into a host's
// R, G, B, A buffer (the damage-tracked frame, then the changed pixels copied and found) against
// the plain damage-tracked frame. Both in one run, interleaved and in alternating order, so the
// ratio is fair. Target: at most 1.2 times on every screen. A row whose screen shows no
// picture, or misses one, fails the run.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ScreenRows.h"
#include "engine/base/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/HostFrame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 180;  // 3 s of the game
constexpr double kTarget = 1.2;

struct Result {
    std::string name;
    double tracked = 0, host = 0;  // ms per frame
    double changedShare = 0;       // of the surface, per frame, as the host is told
    double drawnShare = 0;         // of the surface, per frame, that the tracked frame redrew
};
std::vector<Result> results;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void HostFrameCosts(benchmark::State& state, const bench::Row& row) {
    driver::EventLog log;
    std::string why;
    const std::unique_ptr<driver::Session> game = bench::startRow(row, log, why);
    if (!game) return bench::fail(state, row.name + ": " + why);
    driver::Session& session = *game;

    const engine::Size size = engine::Director::instance().surfaceSize();
    const int width = int(size.width), height = int(size.height), stride = width * 4;
    engine::Compositor tracked;
    engine::Surface trackedFrame;
    engine::HostFrame host;
    std::vector<uint8_t> buffer(size_t(stride) * height);
    // Both drawn once before the timing: the rows compare frames of a running game.
    tracked.renderFrame(trackedFrame);
    if (!host.draw(buffer.data(), width, height, stride))
        return bench::fail(state, row.name + ": the host's buffer is not the surface's size");

    Result r{row.name};
    int frames = 0;
    for (auto _ : state) {
        for (; frames < kFrames && driver::runningScreenClass() == row.screen; ++frames) {
            session.frame();
            std::optional<engine::PixelBox> changed;
            const auto drawTracked = [&] {
                const auto t0 = Clock::now();
                tracked.renderFrame(trackedFrame);
                r.tracked += ms(Clock::now() - t0);
            };
            const auto drawHost = [&] {
                const auto t0 = Clock::now();
                changed = host.draw(buffer.data(), width, height, stride);
                r.host += ms(Clock::now() - t0);
            };
            if (frames % 2)
                drawTracked(), drawHost();
            else
                drawHost(), drawTracked();
            if (!changed) return bench::fail(state, row.name + ": a frame was refused");
            const double all = double(width) * height;
            r.changedShare += double(changed->x2 - changed->x1) * (changed->y2 - changed->y1) / all;
            for (const engine::PixelBox& b : tracked.lastDrawnBoxes())
                r.drawnShare += double(b.x2 - b.x1) * (b.y2 - b.y1) / all;
        }
        state.SetIterationTime(r.host / 1000 / std::max(frames, 1));
    }
    if (frames < kFrames / 2) return bench::fail(state, row.name + ": left the screen");
    if (bench::blank(trackedFrame)) return bench::fail(state, row.name + ": the frame is blank");
    r.tracked /= frames, r.host /= frames, r.changedShare /= frames, r.drawnShare /= frames;
    state.counters["tracked_ms"] = r.tracked;
    state.counters["host_ms"] = r.host;
    state.counters["host/tracked"] = r.host / r.tracked;
    results.push_back(r);
}

// The table, and whether every row kept to the target.
bool printSummary() {
    if (results.empty()) return true;
    std::printf("\n%-34s %10s %10s %8s %8s %8s\n", "frame", "tracked", "host", "host/trk",
                "redrawn", "changed");
    bool kept = true;
    for (const Result& r : results) {
        const double ratio = r.host / r.tracked;
        kept = kept && ratio <= kTarget;
        std::printf("%-34s %8.4fms %8.4fms %8.3f %7.1f%% %7.1f%%%s\n", r.name.c_str(), r.tracked,
                    r.host, ratio, 100 * r.drawnShare, 100 * r.changedShare,
                    ratio <= kTarget ? "" : "  over the target");
    }
    std::printf("target: host/tracked at most %.1f on every row: %s\n", kTarget,
                kept ? "kept" : "MISSED");
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    bench::registerRows("HostFrame/", HostFrameCosts);
    const int status = bench::runAll(argc, argv);
    printSummary();
    return status;
}
