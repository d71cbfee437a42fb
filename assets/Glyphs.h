#pragma once
// A tiny 5 x 8 bitmap font (7 rows and a descender) for the labels written on placeholder pictures.
#include <array>
#include <cstdint>

namespace assets {

constexpr int kGlyphWidth = 5, kGlyphHeight = 8;
constexpr int kGlyphAdvance = 6, kLineAdvance = 9;  // one blank column / row between

// The glyph of a printable ASCII character as 5 columns, bit 0 the top row; other characters
// give a hollow box.
const std::array<uint8_t, kGlyphWidth>& glyph(char c);

}  // namespace assets
