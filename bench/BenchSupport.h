#pragma once
// What the game benchmarks share: the placeholder pack they run on, and a failure that turns
// into a non-zero exit, so a benchmark that finds no pictures never reports a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Navigation.h"
#include "driver/Monkey.h"
#include "driver/Session.h"
#include "engine/base/Trace.h"

namespace bench {

// The pack the build writes beside the program, or the folder MAPLEDAY_BENCH_ASSETS names.
inline std::string assetDir() {
    const char* chosen = std::getenv("MAPLEDAY_BENCH_ASSETS");
    return chosen && *chosen ? chosen : MAPLEDAY_ASSETS_DIR;
}

// A session on that pack, drawn or not.
inline driver::SessionSetup setupOnPack(bool render) {
    driver::SessionSetup setup;
    setup.assets = assetDir();
    setup.render = render;
    return setup;
}

// The registered screens a monkey run did not reach, each after a space; empty when none.
inline std::string screensNotReached(const driver::MonkeyReport& report) {
    std::string missed;
    for (const app::ScreenEntry& entry : app::screens())
        if (!report.screens.count(entry.name)) missed += std::string(" ") + entry.name;
    return missed;
}

inline bool& failed() {
    static bool any = false;
    return any;
}

inline void fail(benchmark::State& state, const std::string& why) {
    failed() = true;
    std::fprintf(stderr, "FAILED: %s\n", why.c_str());
    state.SkipWithError(why.c_str());
}

// Missing assets reported while it lives (the trace events the texture cache sends).
class MissingAssets {
  public:
    MissingAssets() {
        engine::setTraceSink([this](std::string_view event, const nlohmann::json& fields) {
            if (event == "missing") files_.insert(fields.value("file", std::string("?")));
        });
    }
    ~MissingAssets() { engine::setTraceSink({}); }
    const std::set<std::string>& files() const { return files_; }

  private:
    std::set<std::string> files_;
};

// The memory-bound floor drawing is held against: `frames` frames of w x h pixels copied, one
// after the other, per iteration.
inline void copyFrames(benchmark::State& state, int w, int h, int frames = 1) {
    const size_t frame = size_t(w) * size_t(h);
    std::vector<uint32_t> from(frame * frames, 0x80402010u), to(from.size());
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i)
            std::memcpy(to.data() + i * frame, from.data() + i * frame, frame * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// Runs the registered benchmarks; exit status 1 when one of them failed.
inline int runAll(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!std::filesystem::is_directory(assetDir())) {
        std::fprintf(stderr, "FAILED: no asset pack at %s\n", assetDir().c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed() ? 1 : 0;
}

}  // namespace bench
