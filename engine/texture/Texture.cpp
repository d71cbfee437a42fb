/*
 * Builds textures and replaces their pixel storage. The create overloads settle whether the
 * picture is opaque, by a scan or from the decoder's answer, then hand over to make, which checks
 * the size against the pixel count and falls back to createEmpty on a mismatch. Results are
 * autoreleased, so a caller that keeps one must hold its own reference.
 */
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

Texture* Texture::create(int width, int height, Pixels pixels, const std::string& file) {
    // stops at the first see-through pixel: a blank canvas is known at once
    const bool opaque =
        std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p >= 0xff000000u; });
    // The scan has to finish before this move gives the pixels away. 0xff000000 counts as opaque,
    // 0xfeffffff does not.
    return make(width, height, std::move(pixels), file, opaque);
}

Texture* Texture::create(DecodedImage image, const std::string& file) {
    return make(image.width, image.height, std::move(image.pixels), file, image.opaque);
}

Texture* Texture::make(int width, int height, Pixels pixels, const std::string& file, bool opaque) {
    // A size that does not match the pixels would let drawing read past the end.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return createEmpty(file);
    auto* texture = new Texture();
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(pixels);
    texture->opaque_ = opaque;
    texture->file_ = file;
    texture->autorelease();
    return texture;
}

Texture* Texture::create(int width, int height, const std::vector<uint32_t>& pixels,
                         const std::string& file) {
    return create(width, height, Pixels(pixels.begin(), pixels.end()), file);
}

void Texture::resize(int width, int height) {
    // A negative side cast to size_t would ask for a huge allocation, so -1 x 5 becomes 0 x 0.
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width) * size_t(height), 0);
    markChanged();
}

}  // namespace engine
