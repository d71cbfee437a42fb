/*
 * Connects the engine's store, sound and assets to what the host provides. connectServices
 * replaces the store and audio backends first and then settles the assets: a folder given earlier
 * through useAssetFolder is kept, otherwise the host's asset class is looked up, and without one
 * the start fails.
 */
#include "android/HostServices.h"

#include <memory>
#include <mutex>

#include "engine/assets/AssetSource.h"
#include "engine/assets/HostAssets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HostAudio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/store/HostStore.h"
#include "engine/store/KeyValueStore.h"

namespace host {
namespace {
std::mutex g_mutex;
// Nothing resets it, so a folder given once also serves the starts after a shutdown.
bool g_folderGiven = false;  // setAssetRoot was called: the folder wins over the package
}  // namespace

void useAssetFolder(const std::string& folder) {
    std::lock_guard lock(g_mutex);
    g_folderGiven = true;
    engine::setAssetRoot(folder);
}

bool connectServices() {
    auto& director = engine::Director::instance();
    director.store().setBackend(std::make_unique<engine::HostStore>());
    if (auto sound = engine::HostAudio::connect()) {
        director.audio().setBackend(std::move(sound));
    } else {
        ENGINE_LOG_INFO("host", "no %s class: the game stays silent", engine::HostAudio::kClass);
        // Set explicitly so that no backend from an earlier start remains.
        director.audio().setBackend(nullptr);
    }
    {
        std::lock_guard lock(g_mutex);
        if (g_folderGiven) return true;
    }
    auto assets = engine::HostAssets::connect();
    if (!assets) {
        engine::logMessage(engine::LogLevel::Error, "host",
                           "cannot start: no assets. Call LumoraNative.setAssetRoot(folder) "
                           "before start, or provide static byte[] %s.read(String name)",
                           engine::HostAssets::kClass);
        // The backends set above stay; the next start attempt replaces them again.
        return false;
    }
    engine::setAssetSource(std::move(assets));
    return true;
}

}  // namespace host
