#include "engine/base/Random.h"

#include <chrono>
#include <exception>
#include <random>

namespace engine {
namespace {
std::mt19937& source() {
    static std::mt19937 generator(5489u);
    return generator;
}
}  // namespace

void seedRandom(uint32_t seed) { source().seed(seed); }

uint32_t entropySeed() {
    try {
        return std::random_device{}();
    } catch (const std::exception&) {
        // No entropy device: the clock still makes launches differ.
        auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        return uint32_t(now) ^ uint32_t(uint64_t(now) >> 32);
    }
}

uint32_t random32() { return uint32_t(source()()); }

int randomInt(int low, int high) {
    if (high < low) std::swap(low, high);
    // Multiply-shift instead of a standard distribution: the same seed gives the same numbers
    // with every standard library.
    const uint64_t span = uint64_t(int64_t(high) - int64_t(low)) + 1;
    return int(int64_t(low) + int64_t((uint64_t(random32()) * span) >> 32));
}

float random01() { return float(random32() >> 8) * (1.0f / 16777216.0f); }

}  // namespace engine
