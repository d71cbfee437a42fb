/*
 * Turns UTF-8 text into a premultiplied image: the bytes are decoded, split into lines by measured
 * width, the image is sized from the lines or the box, glyphs are stamped into 8-bit coverage
 * planes, and the planes are coloured last. Measuring and drawing share the caller's FT_Face, so
 * its pixel size must be set before either, and each glyph load overwrites the face's one glyph
 * slot. Both use the same kerning and load flags, which keeps measured widths in step with drawn
 * ones.
 */
#include "engine/render/TextRasterizer.h"

#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/render/FontResolver.h"

namespace engine {
namespace {

// A stray continuation byte, an unknown lead byte or a broken sequence gives U+FFFD, and decoding
// resumes at the very next byte: C3 41 becomes U+FFFD and 'A'.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        // The added 1 makes the size test false for ASCII, while a longer sequence needs its last
        // byte inside the string: with size 3, a two-byte lead at index 2 gives 2 + 1 >= 3 and
        // counts as cut off. The reads of s[i + k] rely on this.
        if (extra < 0 || i + extra >= s.size() + (extra == 0)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes. E2 82 AC:
        // E2 & 0x0f = 2, then 2 << 6 | 2 = 0x82, then 0x82 << 6 | 0x2c = 0x20AC.
        char32_t code = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = s[i + k];
            if ((next & 0xc0) != 0x80) ok = false;
            code = (code << 6) | (next & 0x3f);
        }
        out.push_back(ok ? code : U'\uFFFD');
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// Pen advances in 26.6 pixels, with kerning, as the glyphs are drawn.
struct Measure {
    FT_Face face;
    FT_Pos limit;  // measuring stops past this: nothing beyond it can show

    // What drawing `index` after `previous` (0: none) moves the pen.
    FT_Pos advance(FT_UInt previous, FT_UInt index) const {
        FT_Pos pen = 0;
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern) == 0)
                pen += kern.x;
        }
        // The flags must match those used for drawing, or hinted advances could differ; a glyph
        // that fails to load adds nothing here and is skipped there too.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
            pen += face->glyph->advance.x;
        return pen;
    }
    FT_Pos kerning(FT_UInt previous, FT_UInt index) const {
        FT_Vector kern;
        if (previous && index && FT_HAS_KERNING(face) &&
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern) == 0)
            return kern.x;
        return 0;
    }
    FT_Pos width(const std::u32string& text) const {
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        for (char32_t c : text) {
            // A result above the limit says only that the line is too wide, not by how much.
            if (pen > limit) break;
            const FT_UInt index = FT_Get_Char_Index(face, c);
            pen += advance(previous, index);
            previous = index;
        }
        return pen;
    }
};

// Lines of at most `mostLines`; `clipped` is set when text was left out.
std::vector<std::u32string> splitLines(const std::u32string& text, const Measure& measure,
                                       bool wrap, float maxWidth, size_t mostLines, bool& clipped) {
    std::vector<std::u32string> lines;
    const auto add = [&](std::u32string line) {
        if (lines.size() < mostLines)
            lines.push_back(std::move(line));
        else
            clipped = true;
    };
    const FT_UInt space = FT_Get_Char_Index(measure.face, U' ');
    const auto flush = [&](const std::u32string& paragraph) {
        if (!wrap) {
            add(paragraph);
            return;
        }
        // Greedy word wrap; a single word wider than the box stays whole. The line's width
        // grows by each word's, so a long paragraph is measured once.
        std::u32string line;
        FT_Pos lineWidth = 0;
        FT_UInt lineLast = 0;  // glyph of the line's last character
        size_t start = 0;
        while (start <= paragraph.size() && lines.size() < mostLines) {
            size_t end = paragraph.find(U' ', start);
            if (end == std::u32string::npos) end = paragraph.size();
            const std::u32string word = paragraph.substr(start, end - start);
            const FT_UInt first = word.empty() ? 0 : FT_Get_Char_Index(measure.face, word.front());
            const FT_UInt last = word.empty() ? 0 : FT_Get_Char_Index(measure.face, word.back());
            const FT_Pos wordWidth = measure.width(word);
            FT_Pos width = wordWidth;
            FT_UInt candidateLast = last;
            if (!line.empty()) {
                // In 26.6 units, a line of 20 pixels (1280), a space of 5 (320) and a word of 22
                // (1408) make 3008, or 47 pixels. advance() brings the space's kerning against the
                // line's last glyph; the word's kerning against the space is added below.
                width = lineWidth + measure.advance(lineLast, space) + wordWidth;
                if (word.empty())
                    candidateLast = space;
                else
                    width += measure.kerning(space, first);
            }
            // The space at a break is dropped, since the new line starts with the word alone. An
            // empty line takes its word whatever the width, so each pass uses up one word.
            if (!line.empty() && width / 64.f > maxWidth) {
                add(std::move(line));
                line = word;
                lineWidth = wordWidth;
                lineLast = last;
            } else {
                line = line.empty() ? word : line + U' ' + word;
                lineWidth = width;
                lineLast = candidateLast;
            }
            start = end + 1;
        }
        if (start <= paragraph.size()) clipped = true;
        add(std::move(line));
    };
    std::u32string paragraph;
    for (char32_t c : text) {
        if (lines.size() >= mostLines) {
            clipped = true;
            return lines;
        }
        if (c == U'\n') {
            flush(paragraph);
            paragraph.clear();
        } else {
            paragraph.push_back(c);
        }
    }
    // The last paragraph has no newline to flush it. Empty text therefore still gives one empty
    // line, as does the end of a text that closes with a newline, if there is room.
    flush(paragraph);
    return lines;
}

// Coverage planes (0..255) of the fill and of the outline.
struct Coverage {
    int width, height;
    std::vector<uint8_t> fill, outline;

    void blit(std::vector<uint8_t>& plane, const FT_BitmapGlyph glyph, int originX, int originY) {
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // glyph->top counts up from the baseline while image rows count down: baseline 20 and
            // top 12 put the first row at y = 8.
            const int y = originY - glyph->top + int(row);
            if (y < 0 || y >= height) continue;
            const uint8_t* src = bitmap.buffer + row * bitmap.pitch;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = originX + glyph->left + int(col);
                if (x < 0 || x >= width) continue;
                uint8_t& dst = plane[size_t(y) * width + x];
                // The larger coverage wins where glyphs overlap: a plain store would let the empty
                // corner of one glyph erase part of another, and a sum could overflow the byte.
                dst = std::max(dst, src[col]);
            }
        }
    }
};

// Takes ownership of `glyph` and frees it. The outline comes first and from a copy, because
// conversion to a bitmap replaces the vector shape the stroker needs. The final 1 in the FreeType
// calls frees the old glyph and updates the pointer on success, so FT_Done_Glyph gets whichever
// object is current.
void renderGlyph(FT_Glyph glyph, FT_Stroker stroker, Coverage& cover, int x, int y) {
    if (stroker) {
        FT_Glyph stroked = nullptr;
        if (FT_Glyph_Copy(glyph, &stroked) == 0) {
            if (FT_Glyph_Stroke(&stroked, stroker, 1) == 0 &&
                FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0)
                cover.blit(cover.outline, reinterpret_cast<FT_BitmapGlyph>(stroked), x, y);
            FT_Done_Glyph(stroked);
        }
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0)
        cover.blit(cover.fill, reinterpret_cast<FT_BitmapGlyph>(glyph), x, y);
    FT_Done_Glyph(glyph);
}

// Fill over outline, premultiplied.
uint32_t compose(uint8_t fill, uint8_t outline, Color4B color, Color4B outlineColor) {
    const float f = fill / 255.f * color.a / 255.f;
    // The outline gets only what the fill leaves, so f + o stays at most 1. White at coverage 128
    // over a full black outline, both opaque: f = 0.502, o = 0.498, alpha is 255 and each channel
    // 255 * 0.502 = 128, giving 0xff808080.
    const float o = outline / 255.f * outlineColor.a / 255.f * (1 - f);
    const float a = f + o;
    if (a <= 0) return 0;
    const auto mix = [&](uint8_t fc, uint8_t oc) {
        return uint32_t(std::lround(std::min(255.f, fc * f + oc * o)));
    };
    return uint32_t(std::lround(a * 255)) << 24 | mix(color.r, outlineColor.r) << 16 |
           mix(color.g, outlineColor.g) << 8 | mix(color.b, outlineColor.b);
}

}  // namespace

TextImage rasterizeText(FT_Face face, const std::string& utf8, const TextStyle& style) {
    TextImage image;
    const float scale = std::max(style.scale, 0.01f);
    const float pixelSize = std::max(style.size * scale, 1.f);
    const float outline = std::max(style.outlineWidth, 0) * scale;
    const int pad = int(std::ceil(outline));
    // A given box side wins over the text's size: 100 points at scale 2 are 200 pixels, while
    // without a box a text of 150.3 pixels takes 151. Capping before the conversion keeps huge
    // values within int.
    const auto fromBox = [&](float points, float text) {
        const float most = kMostTextPixels + 1;  // past the most, so clipping is noticed
        return points > 0 ? std::max(1, int(std::lround(std::min(points * scale, most))))
                          : int(std::ceil(std::min(text, most)));
    };
    if (!face || FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::lround(pixelSize))) != 0) {
        image.width =
            style.box.width > 0 ? std::min(fromBox(style.box.width, 0), kMostTextPixels) : 0;
        image.height =
            style.box.height > 0 ? std::min(fromBox(style.box.height, 0), kMostTextPixels) : 0;
        image.pixels.assign(size_t(image.width) * image.height, 0);
        image.contentSize = {image.width / scale, image.height / scale};
        return image;
    }

    const float lineHeight = face->size->metrics.height / 64.f;
    const float ascender = face->size->metrics.ascender / 64.f;
    const Measure measure{face, FT_Pos(kMostTextPixels + 1) * 64};
    const float wrapWidth = style.box.width * scale - 2 * pad;
    // At least one line, else as many as fit the tallest image: 16-pixel lines without padding
    // give 4096 / 16 = 256.
    const size_t mostLines =
        size_t(std::max(1.f, (kMostTextPixels - 2 * pad) / std::max(lineHeight, 1.f)));
    const auto lines = splitLines(decodeUtf8(utf8), measure, style.box.width > 0, wrapWidth,
                                  mostLines, image.clipped);
    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) {
        widths.push_back(measure.width(line) / 64.f);
        widest = std::max(widest, widths.back());
    }
    const auto bounded = [&](int pixels) {
        if (pixels > kMostTextPixels) image.clipped = true;
        return std::min(pixels, kMostTextPixels);
    };
    image.width = bounded(fromBox(style.box.width, widest + 2 * pad));
    image.height = bounded(fromBox(style.box.height, lineHeight * lines.size() + 2 * pad));
    image.contentSize = {image.width / scale, image.height / scale};
    if (image.width <= 0 || image.height <= 0) {
        image.width = image.height = 0;
        return image;
    }

    Coverage cover{image.width, image.height, {}, {}};
    cover.fill.assign(size_t(image.width) * image.height, 0);
    if (pad > 0) cover.outline.assign(cover.fill.size(), 0);
    FT_Stroker stroker = nullptr;
    // On failure stroker stays null, renderGlyph skips the outline and its plane stays zero. The
    // radius is in 26.6 units: 1.5 pixels are 96.
    if (pad > 0 && FT_Stroker_New(fontLibrary(), &stroker) == 0)
        FT_Stroker_Set(stroker, FT_Fixed(outline * 64), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);

    for (size_t n = 0; n < lines.size(); ++n) {
        // Width 100, pad 2 and a line of 60 leave 36, so a centred line starts at 20. The value is
        // negative for a line wider than the image; a centred one then loses both ends alike, as
        // Coverage::blit drops what falls outside.
        const float free = image.width - 2 * pad - widths[n];
        const float startX = pad + (style.align == TextAlign::Left    ? 0
                                    : style.align == TextAlign::Right ? free
                                                                      : free / 2);
        const int baseline = int(std::lround(pad + ascender + lineHeight * n));
        FT_Pos pen = FT_Pos(std::lround(startX * 64));
        FT_UInt previous = 0;
        for (char32_t c : lines[n]) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            if (previous && index && FT_HAS_KERNING(face)) {
                FT_Vector kern;
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern) == 0)
                    pen += kern.x;
            }
            previous = index;
            if ((pen >> 6) > image.width) break;  // the rest of the line is off the image
            if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) continue;
            FT_Glyph glyph = nullptr;
            // The glyph lands on a whole pixel while pen keeps its fraction, so rounding does not
            // add up along the line.
            if (FT_Get_Glyph(face->glyph, &glyph) == 0)
                renderGlyph(glyph, stroker, cover, int(pen >> 6), baseline);
            pen += face->glyph->advance.x;
        }
    }
    if (stroker) FT_Stroker_Done(stroker);

    image.pixels.resize(cover.fill.size());
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] =
            compose(cover.fill[i], pad > 0 ? cover.outline[i] : 0, style.color, style.outlineColor);
    return image;
}

}  // namespace engine
