#include "app/AppDelegate.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/SplashScreen.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace app {
namespace {

// Without a key listing the numbers are asked one by one, at most this many.
constexpr int64_t kUnlistedScan = 100000;

// The number a key names when it is written in plain decimal ("1000", not "01000" or "+1000").
std::optional<int64_t> decimalKey(const std::string& key) {
    int64_t n = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, n);
    if (ec != std::errc() || ptr != end || std::to_string(n) != key) return std::nullopt;
    return n;
}

struct Numbers {
    std::vector<int64_t> values;  // increasing
    bool onlyEntries = false;     // the numbers without an entry were left out
};

// The numbers from `first` up to `bound` to visit: those that have an entry when the store can
// list its keys, else every number (up to a limit).
Numbers numbersInRange(engine::KeyValueStore& store, int64_t first, int64_t bound) {
    Numbers numbers;
    if (auto keys = store.keys()) {
        for (const std::string& key : *keys)
            if (auto n = decimalKey(key); n && *n >= first && *n <= bound)
                numbers.values.push_back(*n);
        std::sort(numbers.values.begin(), numbers.values.end());
        numbers.onlyEntries = true;
        return numbers;
    }
    const int64_t last = std::min(bound, first + kUnlistedScan - 1);
    if (last < bound)
        ENGINE_LOG_WARN("store", "the store lists no keys; the flag reset stops at %lld",
                        static_cast<long long>(last));
    for (int64_t n = first; n <= last; ++n) numbers.values.push_back(n);
    return numbers;
}

}  // namespace

void resetAnimationFlags(engine::KeyValueStore& store, int64_t first) {
    int64_t bound = store.getInt("SpineResetData");
    if (bound < first) return;
    // Each name is cleared once; a number without a name clears the bare "SpineDataFlag_".
    std::set<std::string> cleared;
    int64_t visited = 0;
    const Numbers numbers = numbersInRange(store, first, bound);
    for (int64_t n : numbers.values) {
        bound = store.getInt("SpineResetData");  // the host may move it between passes
        if (n > bound) break;
        ++visited;
        const std::string flag = "SpineDataFlag_" + store.getString(std::to_string(n));
        if (cleared.insert(flag).second) store.setBool(flag, false);
    }
    const bool someUnnamed = numbers.onlyEntries && bound >= first && visited < bound - first + 1;
    if (someUnnamed && cleared.insert("SpineDataFlag_").second)
        store.setBool("SpineDataFlag_", false);
    store.flush();
}
}  // namespace app

void AppDelegate::initGLContextAttrs() {
    engine::Director::instance().setContextAttributes({.red = 8,
                                                       .green = 8,
                                                       .blue = 8,
                                                       .alpha = 8,
                                                       .depth = 24,
                                                       .stencil = 8,
                                                       .multisampling = 0});
}

bool AppDelegate::applicationDidFinishLaunching(engine::Size surfacePixels) {
    auto& director = engine::Director::instance();
    // The host normally makes the view before the start; this is the fallback.
    if (!director.hasView()) director.createView("AndroidSampleProject", surfacePixels);

    {
        auto& store = director.store();
        // Every write is flushed, as the host expects; the file itself is rewritten once.
        engine::KeyValueStore::Batch startEntries(store);
        app::resetAnimationFlags(store);
        store.setInt("SpineIndex", 1);
        store.flush();
        store.setBool("IsAppOpenFirsTime_Spine", false);
        store.flush();
        store.setInt("SpineResetData", 1000);
        store.flush();
        store.setFloat("AdScaleRatio", 1.0f);
        store.flush();
        store.setFloat("Scale_Ratio", 1.0f);
        store.flush();
        store.setBool("Ad_Gravity_Bottom", false);
        store.flush();
    }

    director.setStatsShown(false);
    director.setFrameInterval(1.0 / 60);
    director.setDesignResolution({1024, 768});
    director.runWithScene(SplashScreen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    auto& director = engine::Director::instance();
    director.pause();
    director.audio().pauseAllEffects();
    director.audio().setEffectsVolume(0);
    director.audio().setMusicVolume(0);
}

void AppDelegate::applicationWillEnterForeground() {
    auto& director = engine::Director::instance();
    director.resume();
    director.audio().resumeAllEffects();
    if (music == 1) director.audio().setMusicVolume(1);
    if (effects == 1) director.audio().setEffectsVolume(1);
}
