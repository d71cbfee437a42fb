// Heap a long monkey run keeps: after a first stretch of events has loaded what the screens
// load, further stretches of the same length should leave the heap where it was (a few bytes
// per event at most, not a record of every event). A run that does not get round the screens
// fails instead of measuring an idle game.
#include <malloc.h>

#include <sstream>

#include "BenchSupport.h"
#include "driver/EventLog.h"
#include "driver/Monkey.h"
#include "driver/Session.h"
#include "engine/base/Log.h"

namespace {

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
    const size_t start = mallinfo2().uordblks;
    long measured = 0;
    for (auto _ : state) {
        measured += driver::runMonkey(session, log, seed++, events, out, err).events;
        out.str({});
    }
    const double grown = double(mallinfo2().uordblks) - double(start);
    state.counters["heap_bytes/event"] = grown / double(std::max(measured, 1L));
    state.counters["heap_MB_after"] = double(mallinfo2().uordblks) / (1 << 20);
}
BENCHMARK(MonkeyHeapGrowth)->Arg(20000)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    return bench::runAll(argc, argv);
}
