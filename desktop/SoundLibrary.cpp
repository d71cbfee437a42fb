/*
 * Finds, reads and decodes a sound the first time its name is asked for, then serves later
 * requests from a map. Failures are stored as null entries, so the disk is not tried again and the
 * report is not repeated.
 */
#include "desktop/SoundLibrary.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/texture/TextureCache.h"

namespace desktop {
namespace {

std::shared_ptr<const Pcm> loadFile(const std::string& file) {
    const auto path = engine::findAsset(file);
    if (path.empty()) {
        engine::traceMissingAsset(file);
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::string error = in.bad() ? "read error" : "";
    std::optional<Pcm> pcm;
    if (error.empty()) pcm = decodeSound(bytes, &error);
    if (!pcm) {
        ENGINE_LOG_WARN("audio", "cannot play %s: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    return std::make_shared<const Pcm>(std::move(*pcm));
}

}  // namespace

std::shared_ptr<const Pcm> SoundLibrary::load(const std::string& file) {
    if (file.empty()) return nullptr;
    // try_emplace adds a null entry only for an unseen name, so one lookup serves both the test
    // and the store.
    auto [it, fresh] = sounds_.try_emplace(file);
    if (fresh) it->second = loadFile(file);
    return it->second;
}

}  // namespace desktop
