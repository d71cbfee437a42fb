/*
 * Keeps one process-wide asset source behind a mutex and passes reads and existence checks to it
 * once the name is accepted by isAssetName. The lock is held only while the shared pointer is
 * copied or replaced, so a slow read does not hold up a swap. The caller's copy keeps a replaced
 * source alive until its read ends.
 */
#include "engine/assets/AssetSource.h"

#include <mutex>

#include "engine/assets/FolderAssets.h"

namespace engine {
namespace {

std::mutex g_mutex;  // a host may give the folder on another thread than the game's

std::shared_ptr<AssetSource>& current() {
    static std::shared_ptr<AssetSource> source = std::make_shared<FolderAssets>(".");
    return source;
}

}  // namespace

void setAssetSource(std::shared_ptr<AssetSource> source) {
    if (!source) source = std::make_shared<FolderAssets>(".");
    std::lock_guard lock(g_mutex);
    current() = std::move(source);
}

std::shared_ptr<AssetSource> assetSource() {
    std::lock_guard lock(g_mutex);
    return current();
}

void setAssetRoot(const std::filesystem::path& root) {
    setAssetSource(std::make_shared<FolderAssets>(root));
}

std::optional<std::vector<uint8_t>> readAsset(const std::string& name) {
    if (!isAssetName(name)) return std::nullopt;
    return assetSource()->read(name);
}

bool assetExists(const std::string& name) {
    return isAssetName(name) && assetSource()->exists(name);
}

bool isAssetName(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return false;
    // Compared part by part, so "a..b.png" passes while "bg/../x.png" is refused.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace engine
