#include "engine/render/HostFrame.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Director.h"

namespace engine {
namespace {

// Four pixels at a time, in the vector registers of whatever processor this is built for.
using Word4 = uint32_t __attribute__((vector_size(16)));

// A premultiplied a8r8g8b8 word as the word whose bytes in memory are R, G, B, A.
template <class W>
inline W toHostOrder(W p) {
    if constexpr (std::endian::native == std::endian::little)
        return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    else
        return (p << 8) | (p >> 24);
}

inline Word4 load4(const void* at) {
    Word4 w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

inline void store4(void* at, Word4 w) { std::memcpy(at, &w, sizeof w); }

inline uint32_t load1(const void* at) {
    uint32_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

using Long2 = uint64_t __attribute__((vector_size(16)));
inline bool any(Word4 w) {
    const Long2 l = reinterpret_cast<Long2>(w);
    return (l[0] | l[1]) != 0;
}

void copyRow(const uint32_t* from, uint8_t* to, int count) {
    int x = 0;
    for (; x + 4 <= count; x += 4) store4(to + 4 * x, toHostOrder(load4(from + x)));
    for (; x < count; ++x) {
        const uint32_t w = toHostOrder(from[x]);
        std::memcpy(to + 4 * x, &w, 4);
    }
}

// Copies pixels [x1, x2) of one row; true when some changed, with [first, last) widened to them.
// Sixteen pixels at a time, with one test of whether any of them changed: most of a redrawn
// box comes out as it was (the pixels around what moved).
bool copyChangedRow(const uint32_t* from, uint8_t* to, int x1, int x2, int& first, int& last) {
    int lo = -1, hi = -1;
    Word4 loDiff{}, hiDiff{};
    const auto note = [&](int at, Word4 diff) {
        if (!any(diff)) return;
        if (lo < 0) lo = at, loDiff = diff;
        hi = at, hiDiff = diff;
    };
    int x = x1;
    for (; x + 16 <= x2; x += 16) {
        Word4 now[4], diff[4];
        for (int k = 0; k < 4; ++k) {
            now[k] = toHostOrder(load4(from + x + 4 * k));
            diff[k] = now[k] ^ load4(to + 4 * (x + 4 * k));
        }
        if (!any(diff[0] | diff[1] | diff[2] | diff[3])) continue;
        for (int k = 0; k < 4; ++k) {
            store4(to + 4 * (x + 4 * k), now[k]);
            note(x + 4 * k, diff[k]);
        }
    }
    for (; x + 4 <= x2; x += 4) {
        const Word4 now = toHostOrder(load4(from + x));
        const Word4 diff = now ^ load4(to + 4 * x);
        if (!any(diff)) continue;
        store4(to + 4 * x, now);
        note(x, diff);
    }
    // the exact pixels inside the first and the last group of four that changed
    if (lo >= 0) {
        int k = 0;
        while (loDiff[k] == 0) ++k;
        lo += k;
        k = 3;
        while (hiDiff[k] == 0) --k;
        hi += k + 1;
    }
    for (; x < x2; ++x) {
        const uint32_t now = toHostOrder(from[x]);
        if (now == load1(to + 4 * x)) continue;
        std::memcpy(to + 4 * x, &now, 4);
        if (lo < 0) lo = x;
        hi = x + 1;
    }
    if (lo < 0) return false;
    first = std::min(first, lo);
    last = std::max(last, hi);
    return true;
}

}  // namespace

PixelBox copyChangedPixels(const Surface& from, const std::vector<PixelBox>& boxes, uint8_t* to,
                           int strideBytes) {
    PixelBox changed{from.width, from.height, 0, 0};
    for (const PixelBox& b : boxes)
        for (int y = b.y1; y < b.y2; ++y)
            if (copyChangedRow(from.pixels.data() + size_t(y) * size_t(from.width),
                               to + size_t(y) * size_t(strideBytes), b.x1, b.x2, changed.x1,
                               changed.x2)) {
                changed.y1 = std::min(changed.y1, y);
                changed.y2 = std::max(changed.y2, y + 1);
            }
    return changed.empty() ? PixelBox{} : changed;
}

void copyAllPixels(const Surface& from, uint8_t* to, int strideBytes) {
    for (int y = 0; y < from.height; ++y)
        copyRow(from.pixels.data() + size_t(y) * size_t(from.width),
                to + size_t(y) * size_t(strideBytes), from.width);
}

std::optional<PixelBox> HostFrame::draw(uint8_t* pixels, int width, int height, int strideBytes) {
    const Size surface = Director::instance().surfaceSize();
    if (width != int(surface.width) || height != int(surface.height)) return std::nullopt;
    if (!compositor_) compositor_ = std::make_unique<Compositor>();
    compositor_->renderFrame(frame_);
    const PixelBox whole{0, 0, width, height};
    if (pixels != buffer_ || width != width_ || height != height_ || strideBytes != stride_) {
        copyAllPixels(frame_, pixels, strideBytes);
        buffer_ = pixels, width_ = width, height_ = height, stride_ = strideBytes;
        return whole.empty() ? PixelBox{} : whole;
    }
    return copyChangedPixels(frame_, compositor_->lastDrawnBoxes(), pixels, strideBytes);
}

void HostFrame::reset() {
    buffer_ = nullptr;
    width_ = height_ = stride_ = 0;
    compositor_.reset();
    frame_ = Surface();
}

}  // namespace engine
