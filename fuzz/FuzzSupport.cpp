#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/base/Log.h"

namespace fuzz {

namespace fs = std::filesystem;

const std::string kPrefix = "mapleday-fuzz-";

// libFuzzer may end a process without running exit handlers: folders of processes that are gone
// are removed by the next one.
void removeLeftovers(const fs::path& base) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0) continue;
        const std::string pid =
            name.substr(kPrefix.size(), name.find('-', kPrefix.size()) - kPrefix.size());
        if (!pid.empty() && !fs::exists("/proc/" + pid, ec)) fs::remove_all(entry.path(), ec);
    }
}

const fs::path& scratch() {
    // never destroyed, so the exit handler can still read it
    static const fs::path* folder = [] {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        removeLeftovers(base);
        auto* made = new fs::path(base / (kPrefix + std::to_string(::getpid())));
        fs::create_directories(*made);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(scratch(), ignored);
        });
        return made;
    }();
    return *folder;
}

void clearScratch() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratch(), ec))
        fs::remove_all(entry.path(), ec);
}

void quietLogs() { engine::setMinimumLogLevel(engine::LogLevel::Error); }

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
