#include "engine/texture/Texture.h"

#include <algorithm>
#include <utility>

namespace engine {

Texture* Texture::createEmpty(const std::string& file) {
    auto* texture = new Texture();
    texture->file_ = file;
    texture->autorelease();
    return texture;
}

Texture* Texture::create(int width, int height, std::vector<uint32_t> pixels,
                         const std::string& file) {
    // A size that does not match the pixels would let drawing read past the end.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return createEmpty(file);
    auto* texture = new Texture();
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(pixels);
    texture->opaque_ = std::all_of(texture->pixels_.begin(), texture->pixels_.end(),
                                   [](uint32_t p) { return p >= 0xff000000u; });
    texture->file_ = file;
    texture->autorelease();
    return texture;
}

void Texture::resize(int width, int height) {
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width) * size_t(height), 0);
    markChanged();
}

}  // namespace engine
