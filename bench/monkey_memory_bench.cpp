// Heap a long monkey run keeps: after a first stretch of events has loaded what the screens
// load, further stretches of the same length should leave the heap where it was (a few bytes
// per event at most, not a record of every event). A run that does not get round the screens
// fails instead of measuring an idle game.
// MonkeyMemoryFlat: after 100,000 events that visited every screen, live heap and resident set
// on the settled title screen, and again after 1,000,000 events in all, logic-only and drawn;
// goal: within 2 % (the drawn run takes about two hours on one core).
#include <optional>
#include <sstream>

#include "BenchSupport.h"
#include "driver/EventLog.h"
#include "driver/MemoryUse.h"
#include "driver/Monkey.h"
#include "driver/Session.h"
#include "engine/base/Log.h"

namespace {

// Live heap on the settled title screen; nothing when the title screen is not what runs.
std::optional<size_t> heapOnTheTitleScreen(driver::Session& session) {
    if (!driver::settleOnTheTitleScreen(session)) return std::nullopt;
    return driver::liveBytes();
}

void MonkeyHeapGrowth(benchmark::State& state) {
    const long events = state.range(0);
    driver::Session session(bench::setupOnPack(false));
    driver::EventLog log;  // as `--monkey` runs: the event log listens, without a file
    log.install();
    std::ostringstream out, err;
    uint32_t seed = 7;
    const driver::MonkeyReport warmUp = driver::runMonkey(session, log, seed++, events, out, err);
    if (warmUp.events < events || warmUp.screens.size() < 3 || warmUp.faults)
        return bench::fail(state, "the monkey did not get round the screens");
    const std::optional<size_t> start = heapOnTheTitleScreen(session);
    long measured = 0;
    for (auto _ : state) {
        measured += driver::runMonkey(session, log, seed++, events, out, err).events;
        out.str({});
    }
    const std::optional<size_t> end = heapOnTheTitleScreen(session);
    if (!start || !end) return bench::fail(state, "the title screen could not be settled on");
    state.counters["heap_bytes/event"] =
        (double(*end) - double(*start)) / double(std::max(measured, 1L));
    state.counters["heap_MB_start"] = double(*start) / (1 << 20);
    state.counters["heap_MB_end"] = double(*end) / (1 << 20);
}
BENCHMARK(MonkeyHeapGrowth)->Arg(20000)->Iterations(3)->Unit(benchmark::kSecond);

void MonkeyMemoryFlat(benchmark::State& state) {
    constexpr long kWarmUp = 100000, kAll = 1000000;
    driver::Session session(bench::setupOnPack(state.range(0) == 1));
    driver::EventLog log;
    log.install();
    std::ostringstream out, err;
    const driver::MonkeyReport warmUp = driver::runMonkey(session, log, 5, kWarmUp, out, err);
    if (const std::string missed = bench::screensNotReached(warmUp); !missed.empty())
        return bench::fail(state, "the warm-up did not reach" + missed);
    if (warmUp.faults) return bench::fail(state, "the warm-up ran into a fault");
    const std::optional<size_t> settledStart = heapOnTheTitleScreen(session);
    if (!settledStart) return bench::fail(state, "the title screen could not be settled on");
    const double liveStart = double(*settledStart);
    const double residentStart = double(driver::residentBytes());
    for (auto _ : state) {
        out.str({});
        if (driver::runMonkey(session, log, 6, kAll - kWarmUp, out, err).faults)
            return bench::fail(state, "the run ran into a fault");
    }
    const std::optional<size_t> settledEnd = heapOnTheTitleScreen(session);
    if (!settledEnd) return bench::fail(state, "the title screen could not be settled on");
    const double liveEnd = double(*settledEnd);
    const double residentEnd = double(driver::residentBytes());
    state.counters["live_MB_100k"] = liveStart / (1 << 20);
    state.counters["live_MB_1M"] = liveEnd / (1 << 20);
    state.counters["live_change_%"] = 100 * (liveEnd - liveStart) / liveStart;
    state.counters["rss_MB_100k"] = residentStart / (1 << 20);
    state.counters["rss_MB_1M"] = residentEnd / (1 << 20);
    state.counters["rss_change_%"] = 100 * (residentEnd - residentStart) / residentStart;
}
BENCHMARK(MonkeyMemoryFlat)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    return bench::runAll(argc, argv);
}
