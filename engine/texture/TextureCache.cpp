#include "engine/texture/TextureCache.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/texture/ImageDecoder.h"

namespace engine {
namespace {

std::filesystem::path& rootPath() {
    static std::filesystem::path root = ".";
    return root;
}

// Asset names come from game data; a name that would leave the asset folder is treated as
// missing rather than opened.
bool staysInsideRoot(const std::filesystem::path& name) {
    if (name.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory())
        return false;
    for (const auto& part : name)
        if (part == "..") return false;
    return true;
}

std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

Texture* load(const std::string& file) {
    const std::filesystem::path path = findAsset(file);
    if (path.empty()) {
        traceMissingAsset(file);
        return Texture::createEmpty(file);
    }
    const auto bytes = readFile(path);
    std::string error = "cannot read the file";
    std::optional<DecodedImage> image;
    if (bytes) image = decodeImage(*bytes, &error);
    if (!image) {
        ENGINE_LOG_WARN("textures", "%s: %s", file.c_str(), error.c_str());
        traceMissingAsset(file);
        return Texture::createEmpty(file);
    }
    return Texture::create(std::move(*image), file);
}

}  // namespace

Texture* TextureCache::add(const std::string& file) {
    if (Texture* cached = find(file)) return cached;
    Texture* texture = load(file);
    textures_.emplace(file, texture);
    return texture;
}

Texture* TextureCache::find(const std::string& file) const {
    const auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnused() {
    // The cache's own reference is the only one left; a texture still waiting in the
    // autorelease pool holds one more and is kept until the pool drains.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAll() { textures_.clear(); }

void setAssetRoot(const std::filesystem::path& root) { rootPath() = root; }

const std::filesystem::path& assetRoot() { return rootPath(); }

std::filesystem::path findAsset(const std::string& file) {
    const std::filesystem::path name(file);
    if (!staysInsideRoot(name)) return {};
    std::filesystem::path path = rootPath() / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    return path;
}

}  // namespace engine
