#pragma once
// A decoded image: premultiplied ARGB32 pixels (pixman's a8r8g8b8), top row first.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/DrawChanges.h"
#include "engine/base/Geometry.h"
#include "engine/base/PixelStorage.h"
#include "engine/base/Ref.h"
#include "engine/texture/ImageDecoder.h"

namespace engine {

class Texture : public Ref {
  public:
    static Texture* createEmpty(const std::string& file = {});  // 0 x 0, autoreleased
    static Texture* create(int width, int height, Pixels pixels,
                           const std::string& file = {});  // autoreleased
    // The same from pixels in an ordinary vector (copied: small pictures such as text).
    static Texture* create(int width, int height, const std::vector<uint32_t>& pixels,
                           const std::string& file = {});
    // A decoded picture, whose opacity the decoder already knows.
    static Texture* create(DecodedImage image, const std::string& file = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::string& file() const { return file_; }

    const uint32_t* pixels() const { return pixels_.data(); }
    // For writing anywhere: every pixel counts as changed.
    uint32_t* mutablePixels() {
        markChanged();
        return pixels_.data();
    }
    // For a writer that says what it wrote, with markChanged(box) (a canvas's stamps).
    uint32_t* pixelsToWrite() { return pixels_.data(); }
    // Bumped whenever the pixels may have changed, so derived images (tinted copies) can be
    // cached by (texture, version).
    uint64_t version() const { return version_; }
    void markChanged() { markChanged({0, 0, width_, height_}); }
    void markChanged(PixelBox box);
    // Where the pixels changed since `version` (an earlier version()), as one box: exact for
    // recent versions, wider for older ones; empty when nothing changed.
    PixelBox changedSince(uint64_t version) const;
    // Every pixel fully opaque, as found when the texture was made (so it can be drawn by
    // replacing what is under it).
    bool opaque() const { return opaque_; }
    // Unique for the whole run, unlike the address (which a new texture may reuse): caches of
    // derived images key on it.
    uint64_t serial() const { return serial_; }
    void resize(int width, int height);  // cleared to transparent

  private:
    static Texture* make(int width, int height, Pixels pixels, const std::string& file,
                         bool opaque);
    int width_ = 0, height_ = 0;
    Pixels pixels_;
    std::string file_;
    uint64_t version_ = 0;
    // The last changes, oldest first; together they cover every version since the first.
    struct Change {
        uint64_t version;  // the version this change made
        PixelBox box;
    };
    static constexpr size_t kKeptChanges = 32;
    std::vector<Change> changes_;
    bool opaque_ = false;
    uint64_t serial_ = nextSerial();
    static uint64_t nextSerial() {
        static std::atomic<uint64_t> next{0};
        return ++next;
    }
};

}  // namespace engine
