#pragma once
// PNG and JPEG decoding to premultiplied ARGB32, detected by content.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/PixelStorage.h"

namespace engine {

struct DecodedImage {
    int width = 0, height = 0;
    Pixels pixels;        // premultiplied a8r8g8b8, top row first
    bool opaque = false;  // every pixel's alpha is full
};

constexpr int kMaxImageSide = 8192;

// Nothing for data that is not a whole PNG or JPEG, or larger than kMaxImageSide on a side;
// `error` then says why.
std::optional<DecodedImage> decodeImage(std::span<const uint8_t> bytes,
                                        std::string* error = nullptr);

// Writes pixels (premultiplied a8r8g8b8) as a PNG file with straight alpha (RGB when all are
// opaque), with fast compression settings. False on failure.
bool writePng(const std::string& path, int width, int height, const uint32_t* pixels,
              std::string* error = nullptr);

}  // namespace engine
