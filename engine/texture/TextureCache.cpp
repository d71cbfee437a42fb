#include "engine/texture/TextureCache.h"

#include "engine/assets/AssetSource.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/texture/ImageDecoder.h"

namespace engine {
namespace {

Texture* load(const std::string& file) {
    const auto bytes = readAsset(file);
    if (!bytes) {
        traceMissingAsset(file);
        return Texture::createEmpty(file);
    }
    std::string error;
    std::optional<DecodedImage> image = decodeImage(*bytes, &error);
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

}  // namespace engine
