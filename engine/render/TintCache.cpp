/*
 * Makes tinted copies of texture pixels and hands them out as pixman images that borrow the copy's
 * memory. A lookup, under the lock, returns the stored image or rebuilds it when the texture's
 * version or pixel count differs. It also stamps the entry with the current frame, which
 * endFrame() compares to find idle entries.
 */
#include "engine/render/TintCache.h"

#include <mutex>
#include <unordered_map>

#include "engine/base/PixelStorage.h"
#include "engine/texture/Texture.h"

namespace engine {
namespace {

// `image` points into `pixels`, so the destructor's unref runs before the buffer is freed; a
// copied entry would unref the same image twice.
struct Entry {
    uint64_t version = 0;
    Pixels pixels;
    pixman_image_t* image = nullptr;
    uint64_t lastUse = 0;

    Entry() = default;
    Entry(const Entry&) = delete;
    ~Entry() {
        if (image) pixman_image_unref(image);
    }
};

uint64_t keyOf(const Texture& texture, Color3B tint) {
    // Serials stay far below 2^40 in any run; the tint fills the low 24 bits.
    return (texture.serial() << 24) | (uint64_t(tint.r) << 16) | (uint64_t(tint.g) << 8) | tint.b;
}

// Premultiplied pixels stay premultiplied: each colour channel is scaled, alpha is kept.
void tint(const uint32_t* from, uint32_t* to, size_t count, Color3B t) {
    // Stretching 255 to 256 lets a shift by 8 replace a division: white leaves a channel
    // unchanged, and 128 becomes 129, turning 200 into 100.
    const uint32_t r = t.r + (t.r >> 7), g = t.g + (t.g >> 7), b = t.b + (t.b >> 7);  // 0..256
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = from[i];
        to[i] = (p & 0xff000000u) | ((((p >> 16) & 0xff) * r >> 8) << 16) |
                ((((p >> 8) & 0xff) * g >> 8) << 8) | ((p & 0xff) * b >> 8);
    }
}

}  // namespace

struct TintCache::Entries {
    std::unordered_map<uint64_t, Entry> map;
    std::mutex lock;
};

TintCache& TintCache::shared() {
    static TintCache cache;
    return cache;
}

TintCache::TintCache() : entries_(new Entries) {}
TintCache::~TintCache() { delete entries_; }

pixman_image_t* TintCache::tinted(const Texture& texture, Color3B t) {
    // both drawing threads may ask at once; entries stay put until endFrame()
    const std::lock_guard lock(entries_->lock);
    // The version is not in the key, so a changed texture overwrites its old copy.
    Entry& entry = entries_->map[keyOf(texture, t)];
    entry.lastUse = frame_;
    const size_t count = size_t(texture.width()) * size_t(texture.height());
    if (entry.image && entry.version == texture.version() && entry.pixels.size() == count)
        return entry.image;
    if (entry.image) pixman_image_unref(entry.image);
    entry.pixels.resize(count);
    tint(texture.pixels(), entry.pixels.data(), count, t);
    entry.version = texture.version();
    entry.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, texture.width(), texture.height(),
                                           entry.pixels.data(), texture.width() * 4);
    ++copiesMade_;
    return entry.image;
}

void TintCache::endFrame() {
    ++frame_;
    // An entry last used in frame 10 goes when frame_ reaches 131, after 120 frames without use.
    std::erase_if(entries_->map,
                  [&](const auto& item) { return frame_ - item.second.lastUse > kIdleFrames; });
}

void TintCache::clear() { entries_->map.clear(); }

size_t TintCache::size() const { return entries_->map.size(); }

}  // namespace engine
