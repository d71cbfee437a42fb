// Heap a long monkey run keeps: after a first stretch of events has loaded what the screens
// load, further stretches of the same length should leave the heap where it was (a few bytes
// per event at most, not a record of every event). A run that does not get round the screens
// fails instead of measuring an idle game.
#include <sstream>

#include "BenchSupport.h"
#include "app/Navigation.h"
#include "driver/EventLog.h"
#include "driver/MemoryUse.h"
#include "driver/Monkey.h"
#include "driver/Session.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/texture/TextureCache.h"

namespace {

// The same state after every stretch, so what one screen happens to hold is not counted: the
// title screen, settled, with the textures nothing uses dropped.
size_t heapOnTheTitleScreen(driver::Session& session) {
    app::goTo("Main_Screen");
    session.wait(3);
    engine::Director::instance().textures().removeUnused();
    return driver::liveBytes();
}

void MonkeyHeapGrowth(benchmark::State& state) {
    const long events = state.range(0);
    driver::SessionSetup setup;
    setup.assets = bench::assetDir();
    setup.render = false;
    driver::Session session(setup);
    driver::EventLog log;  // as `--monkey` runs: the event log listens, without a file
    log.install();
    std::ostringstream out, err;
    uint32_t seed = 7;
    const driver::MonkeyReport warmUp = driver::runMonkey(session, log, seed++, events, out, err);
    if (warmUp.events < events || warmUp.screens.size() < 3 || warmUp.faults)
        return bench::fail(state, "the monkey did not get round the screens");
    const size_t start = heapOnTheTitleScreen(session);
    long measured = 0;
    for (auto _ : state) {
        measured += driver::runMonkey(session, log, seed++, events, out, err).events;
        out.str({});
    }
    const size_t end = heapOnTheTitleScreen(session);
    state.counters["heap_bytes/event"] =
        (double(end) - double(start)) / double(std::max(measured, 1L));
    state.counters["heap_MB_start"] = double(start) / (1 << 20);
    state.counters["heap_MB_end"] = double(end) / (1 << 20);
}
BENCHMARK(MonkeyHeapGrowth)->Arg(20000)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    return bench::runAll(argc, argv);
}
