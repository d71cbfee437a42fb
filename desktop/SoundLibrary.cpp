/*
 * Reads, decodes and keeps sounds by file name; the map entry decides whether a request touches
 * the file, and callers share one immutable Pcm.
 */
#include "desktop/SoundLibrary.h"

#include <vector>

#include "engine/assets/AssetSource.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace desktop {
namespace {

std::shared_ptr<const Pcm> loadFile(const std::string& file) {
    const auto bytes = engine::readAsset(file);
    if (!bytes) {
        engine::traceMissingAsset(file);
        return nullptr;
    }
    std::string error;
    std::optional<Pcm> pcm = decodeSound(*bytes, &error);
    if (!pcm) {
        ENGINE_LOG_WARN("audio", "cannot play %s: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    return std::make_shared<const Pcm>(std::move(*pcm));
}

}  // namespace

std::shared_ptr<const Pcm> SoundLibrary::load(const std::string& file) {
    if (file.empty()) return nullptr;
    // A new entry starts null and stays so when loading fails, so the next request finds it and
    // neither reads nor warns again.
    auto [it, fresh] = sounds_.try_emplace(file);
    if (fresh) it->second = loadFile(file);
    return it->second;
}

}  // namespace desktop
