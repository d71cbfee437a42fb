#pragma once
// Where the game's files come from: images, particle files, fonts and, on the desktop, sounds.
// Every read goes through one source, chosen by the front door before the game starts: a folder
// (FolderAssets.h: the desktop, the headless driver, a host that unpacked its assets) or the
// host's package (HostAssets.h). Names are relative to the assets ("bg/home.png"); a name that
// would leave them, a file that cannot be read and one over kMaxAssetBytes all read as missing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Far above any image or font the game ships; a file past it is refused rather than held.
constexpr size_t kMaxAssetBytes = size_t(64) << 20;

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // The whole file, or nothing when it is missing, unreadable or too large.
    virtual std::optional<std::vector<uint8_t>> read(const std::string& name) = 0;
    virtual bool exists(const std::string& name) { return read(name).has_value(); }
};

// Replaces the source (null: the folder "."); any thread. Reads already under way finish with
// the source they began with.
void setAssetSource(std::shared_ptr<AssetSource> source);
std::shared_ptr<AssetSource> assetSource();
// The assets as a folder: setAssetSource with a FolderAssets.
void setAssetRoot(const std::filesystem::path& root);

std::optional<std::vector<uint8_t>> readAsset(const std::string& name);
bool assetExists(const std::string& name);

// Asset names come from game data: only a relative name without ".." parts is one.
bool isAssetName(const std::string& name);

}  // namespace engine
