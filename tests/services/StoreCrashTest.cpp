// The store file under a writer killed with SIGKILL at random moments, hundreds of times: the
// file left behind always loads (nothing is set aside as corrupt) and holds one whole version,
// the last one the writer finished or the one it was writing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/store/FileStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTrials = 300;
constexpr int kKeys = 40;

// Version v: every key holds v, and a string whose length changes with v, so that versions
// differ in size and a torn file could not pass for a whole one.
void writeVersion(engine::FileStore& store, int v) {
    for (int k = 0; k < kKeys; ++k) store.set("Key_" + std::to_string(k), engine::StoreValue(v));
    store.set("Name", engine::StoreValue(std::string(size_t(v % 700), 'x') + std::to_string(v)));
    store.set("Ratio", engine::StoreValue(float(v) / 4));
    store.flush();
}

// The version a store holds, or -1 when its values do not all belong to one version.
int versionOf(engine::FileStore& store) {
    auto first = store.get("Key_0");
    if (!first || !std::holds_alternative<int>(*first)) return -1;
    const int v = std::get<int>(*first);
    for (int k = 1; k < kKeys; ++k)
        if (store.get("Key_" + std::to_string(k)) != std::optional(engine::StoreValue(v)))
            return -1;
    const engine::StoreValue name(std::string(size_t(v % 700), 'x') + std::to_string(v));
    if (store.get("Name") != std::optional(name)) return -1;
    if (store.get("Ratio") != std::optional(engine::StoreValue(float(v) / 4))) return -1;
    return v;
}

// Writes version after version, telling the parent through `done` each one that is flushed.
[[noreturn]] void writeForever(const fs::path& file, int done) {
    engine::FileStore store(file);
    for (int v = 2;; ++v) {
        writeVersion(store, v);
        if (::write(done, &v, sizeof v) != sizeof v) ::_exit(1);
    }
}

TEST(StoreCrash, AWriterKilledAtRandomLeavesTheOldOrTheNewVersion) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    const fs::path dir = fs::temp_directory_path() / ("store_crash_" + std::to_string(::getpid()));
    std::mt19937 rng(2024);
    int keptOld = 0, gotNew = 0, leftTemp = 0, maxVersion = 0;
    for (int trial = 1; trial <= kTrials; ++trial) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "store.json";
        {
            engine::FileStore first(file);
            writeVersion(first, 1);
        }
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(pipeEnds[0]);
            writeForever(file, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<>(0, 15000)(rng)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial;
        int lastDone = 1, v = 0;
        while (::read(pipeEnds[0], &v, sizeof v) == sizeof v) lastDone = v;
        ::close(pipeEnds[0]);

        engine::FileStore loaded(file);
        EXPECT_TRUE(loaded.corruptCopy().empty()) << "trial " << trial << ": set aside as corrupt";
        const int found = versionOf(loaded);
        EXPECT_TRUE(found == lastDone || found == lastDone + 1)
            << "trial " << trial << ": version " << found << " after " << lastDone
            << " was finished";
        keptOld += found == lastDone;
        gotNew += found == lastDone + 1;
        leftTemp += fs::exists(dir / "store.json.tmp");
        maxVersion = std::max(maxVersion, found);
    }
    fs::remove_all(dir);
    std::cout << kTrials << " writers killed: " << keptOld << " left the last finished version, "
              << gotNew << " the one being written, " << leftTemp
              << " a temporary file beside it; up to version " << maxVersion << "\n";
}

}  // namespace
