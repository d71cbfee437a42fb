#include "android/HostSeed.h"

#include <mutex>
#include <optional>

#include "engine/base/Random.h"

namespace host {
namespace {
std::mutex g_mutex;  // the host may fix the seed on its UI thread
std::optional<uint32_t> g_fixed;
}  // namespace

void fixSeed(uint32_t seed) {
    std::lock_guard lock(g_mutex);
    g_fixed = seed;
}

void seedForStart() {
    std::optional<uint32_t> fixed;
    {
        std::lock_guard lock(g_mutex);
        fixed = g_fixed;
    }
    engine::seedRandom(fixed ? *fixed : engine::entropySeed());
}

}  // namespace host
