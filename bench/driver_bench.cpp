// Speed of headless runs on the placeholder pack: logic-only frames on the main screen, the
// drawn monkey per event (drawing only what changed, beside the same run drawn whole), and the
// first drawn frame of a fresh `mapleday` process beside a process that only starts and exits.
// A run that finds no pictures, or misses one, fails instead of timing blank frames.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "driver/EventLog.h"
#include "driver/Monkey.h"
#include "driver/NodeDump.h"
#include "driver/Session.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/texture/ImageDecoder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

driver::SessionSetup setup(bool render) {
    driver::SessionSetup s;
    s.assets = bench::assetDir();
    s.render = render;
    return s;
}

// The main screen, logic only: what `--no-render` scripts and the monkey run at.
void NoRenderFramesOnMainScreen(benchmark::State& state) {
    bench::MissingAssets missing;
    driver::Session session(setup(false));
    session.wait(3);  // past the splash and the play button's shake
    if (driver::runningScreenClass() != "Main_Screen") return bench::fail(state, "no main screen");
    if (!missing.files().empty()) return bench::fail(state, "missing " + *missing.files().begin());
    for (auto _ : state) session.frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(NoRenderFramesOnMainScreen);

struct MonkeyCost {
    double msPerEvent = 0, msPerFrame = 0, framesPerEvent = 0;
};

// The cost of a seeded drawn monkey run; empty `why` when it went well.
MonkeyCost monkeyRun(bool damageTracking, long events, std::string& why) {
    bench::MissingAssets missing;
    driver::EventLog log;
    driver::Session session(setup(true));
    session.setDamageTracking(damageTracking);
    std::ostringstream out, err;
    const auto begin = Clock::now();
    const driver::MonkeyReport report = driver::runMonkey(session, log, 11, events, out, err);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    if (report.faults) why = "monkey fault: " + report.fault;
    if (report.screens.size() < 3) why = "the monkey saw fewer than 3 screens";
    if (!missing.files().empty()) why = "missing " + *missing.files().begin();
    const double frames = double(std::max(report.frames, 1L));
    const double done = double(std::max(report.events, 1L));
    return {ms / done, ms / frames, frames / done};
}

void DrawnMonkeyPerEvent(benchmark::State& state) {
    constexpr long kEvents = 600;
    MonkeyCost tracked, whole;
    std::string why;
    for (auto _ : state) {
        tracked = monkeyRun(true, kEvents, why);
        if (why.empty()) whole = monkeyRun(false, kEvents, why);
        state.SetIterationTime(tracked.msPerEvent / 1000);
    }
    if (!why.empty()) return bench::fail(state, why);
    state.counters["ms/event"] = tracked.msPerEvent;
    state.counters["whole_ms/event"] = whole.msPerEvent;
    state.counters["whole/tracked"] = whole.msPerEvent / tracked.msPerEvent;
    // the same run either way: what an event costs is frames per event times a frame's cost
    state.counters["frames/event"] = tracked.framesPerEvent;
    state.counters["ms/frame"] = tracked.msPerFrame;
}
BENCHMARK(DrawnMonkeyPerEvent)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One way of starting `mapleday`: its arguments and the exit status it must end with.
struct Start {
    std::vector<std::string> args;
    int status;
};

// Wall time of one start, in milliseconds; negative when it could not be started or ended
// otherwise than it must.
double startMs(const Start& start) {
    std::vector<char*> argv;
    std::string program = MAPLEDAY_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copy = start.args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto begin = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int how = 0;
    waitpid(pid, &how, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    return WIFEXITED(how) && WEXITSTATUS(how) == start.status ? ms : -1;
}

struct StartTimes {
    double median = -1, slowest = -1;  // negative when a start failed
};

// Several starts of each, taken in turn (one of each, then again), so that a machine whose
// speed drifts slows them alike and their ratios hold.
std::vector<StartTimes> startTimes(const std::vector<Start>& starts, int rounds) {
    std::vector<std::vector<double>> times(starts.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < starts.size(); ++i) {
            const double ms = startMs(starts[i]);
            if (ms < 0) return std::vector<StartTimes>(starts.size());
            times[i].push_back(ms);
        }
    std::vector<StartTimes> result;
    for (auto& t : times) {
        std::sort(t.begin(), t.end());
        result.push_back({t[t.size() / 2], t.back()});
    }
    return result;
}

void FirstDrawnFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string script = dir / "mapleday_bench_frame.txt";
    const std::string shotScript = dir / "mapleday_bench_shot.txt";
    const std::string shot = dir / "mapleday_bench_shot.png";
    std::ofstream(script) << "frames 1\n";
    std::ofstream(shotScript) << "frames 1\nshot " << shot << "\n";
    const std::vector<Start> starts = {
        {{"--headless", "--assets", bench::assetDir(), "--script", script}, 0},
        {{"--headless", "--no-render", "--assets", bench::assetDir(), "--script", script}, 0},
        {{"--headless", "--no-such-option"}, 2},  // starts and exits
    };
    std::vector<StartTimes> times;
    for (auto _ : state) {
        times = startTimes(starts, 15);
        state.SetIterationTime(times[0].median / 1000);
    }
    const double first = times[0].median, logicOnly = times[1].median, bare = times[2].median;
    // the frame timed is a real one: the same run once more, with its picture written
    const bool ran =
        startMs({{"--headless", "--assets", bench::assetDir(), "--script", shotScript}, 0}) >= 0;
    bool drawn = false;  // a picture of more than one colour
    if (ran && std::filesystem::exists(shot)) {
        std::ifstream in(shot, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (auto image = engine::decodeImage(bytes))
            drawn = std::any_of(image->pixels.begin(), image->pixels.end(),
                                [&](uint32_t p) { return p != image->pixels.front(); });
    }
    for (const std::string& file : {script, shotScript, shot}) std::filesystem::remove(file);
    if (first < 0 || logicOnly < 0 || bare < 0) return bench::fail(state, "mapleday did not run");
    if (!drawn) return bench::fail(state, "the first frame was not drawn");
    state.counters["first_ms"] = first;
    state.counters["first_slowest_ms"] = times[0].slowest;  // the tail the median hides
    state.counters["start_exit_ms"] = bare;
    state.counters["no_render_ms"] = logicOnly;
    state.counters["first/start_exit"] = first / bare;
    state.counters["first/no_render"] = first / logicOnly;
}
BENCHMARK(FirstDrawnFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    return bench::runAll(argc, argv);
}
