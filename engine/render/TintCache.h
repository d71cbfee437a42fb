#pragma once
// Tinted copies of textures, kept by (texture serial, version, tint) so a tinted sprite costs
// one copy when it first shows, not one per frame. Copies unused for a while are dropped, and
// the director clears all of them when a scene has left.
#include <pixman.h>

#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

class Texture;

class TintCache {
  public:
    static TintCache& shared();

    // The texture with each colour channel multiplied by `tint` (alpha kept), as a pixman image
    // owned by the cache and valid until the next endFrame(). Safe from both drawing threads;
    // the rest is for the main thread, between frames.
    pixman_image_t* tinted(const Texture& texture, Color3B tint);
    // Ends a frame: copies unused for kIdleFrames frames are dropped.
    void endFrame();
    void clear();

    size_t size() const;
    uint64_t copiesMade() const { return copiesMade_; }  // for tests: how often a copy was made

    static constexpr uint64_t kIdleFrames = 120;

    TintCache();
    ~TintCache();
    TintCache(const TintCache&) = delete;
    TintCache& operator=(const TintCache&) = delete;

  private:
    struct Entries;
    Entries* entries_;
    uint64_t frame_ = 0;
    uint64_t copiesMade_ = 0;
};

}  // namespace engine
