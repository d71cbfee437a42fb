/*
 * Draws placeholder pictures in memory and encodes them through libpng or libjpeg. drawPlaceholder
 * fills the picture from two prepared rows, chooses an ink and calls drawLabel, which gets size,
 * wrapping and direction from fitLabel and sets its pixels through put. Writing is a separate step
 * that works on any Raster. A Raster's vector must hold width x height x 4 bytes, because drawing
 * and encoding index it by the two sizes alone.
 */
#include "assets/ImageFiles.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "assets/Glyphs.h"

namespace assets {
namespace {

constexpr int kBorder = 2;
constexpr int kMargin = kBorder + 2;  // between the border and the label
constexpr int kMaxLabelScale = 6;
constexpr int kOverlayLabelScale = 3;  // overlays keep their labels small and out of the middle

// 110 of 255 is about 43% cover, so a veil lets a little over half of what lies beneath show
// through.
constexpr uint8_t alphaOf(Fill fill) {
    switch (fill) {
        case Fill::Solid:
            return 255;
        case Fill::Veil:
            return 110;
        case Fill::Frame:
            return 0;
    }
    return 255;
}

// Takes 55% of each channel, rounded down: 0x646464 holds 100 three times and becomes 0x373737, 55
// three times.
uint32_t darker(uint32_t rgb) {
    auto ch = [rgb](int shift) { return ((rgb >> shift & 0xFF) * 55 / 100) << shift; };
    return ch(16) | ch(8) | ch(0);
}

// Perceived brightness from 0 to 255; the weights add up to 1000, so white gives exactly 255.
int luminance(uint32_t rgb) {
    return int((rgb >> 16 & 0xFF) * 299 + (rgb >> 8 & 0xFF) * 587 + (rgb & 0xFF) * 114) / 1000;
}

// Pixels outside the raster are dropped. Inside, colour and alpha are replaced rather than
// blended, so label pixels stay opaque even on a transparent picture.
void put(Raster& r, int x, int y, uint32_t rgb, uint8_t alpha) {
    if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
    uint8_t* p = &r.rgba[(size_t(y) * r.width + x) * 4];
    p[0] = uint8_t(rgb >> 16), p[1] = uint8_t(rgb >> 8), p[2] = uint8_t(rgb), p[3] = alpha;
}

struct LabelLayout {
    int scale = 0;
    bool upright = false;  // turned a quarter left, reading upwards
    int perLine = 0, lines = 0;
};

// The largest label that fits on one line, or wrapped when that is at least twice as large;
// scale 0 if none fits.
LabelLayout fitLabel(int length, int width, int height, int maxScale) {
    LabelLayout best[2];  // one line, wrapped
    for (int wrap = 0; wrap < 2; ++wrap)
        for (bool upright : {false, true}) {
            const int across = (upright ? height : width) - 2 * kMargin;
            const int along = (upright ? width : height) - 2 * kMargin;
            // Level text is tried first and upright has to beat its scale, so equal sizes stay
            // level.
            for (int s = maxScale; s >= 1 && s > best[wrap].scale; --s) {
                // n glyphs take n * 6 * s - s pixels, as the last needs no gap after it. A
                // 90-point picture leaves 82 across; at scale 2 that is (82 + 2) / 12 = 7 glyphs,
                // exactly 82 pixels.
                const int perLine = (across + s) / (kGlyphAdvance * s);
                if (perLine < 1) continue;
                // Rounds up: 15 characters at 7 to a line need 3 lines.
                const int lines = (length + perLine - 1) / perLine;
                if ((lines > 1 && !wrap) || lines * kLineAdvance * s - s > along) continue;
                best[wrap] = {s, upright, perLine, lines};
                break;
            }
        }
    // The wrapped search accepts a single line as well. When nothing fits on one line best[0] has
    // scale 0, so any wrapped fit wins; when neither fits, scale 0 goes back and drawLabel draws
    // nothing.
    return best[1].scale >= 2 * best[0].scale ? best[1] : best[0];
}

// Where a block of `size` goes along an edge of `length`: -1 start, 0 centre, +1 end.
int place(int align, int length, int size) {
    // For a length of 300 and a size of 100 the three answers are 4, 100 and 196.
    return align < 0 ? kMargin : align > 0 ? length - kMargin - size : (length - size) / 2;
}

}  // namespace

void drawLabel(Raster& raster, const std::string& text, uint32_t rgb, LabelAlign align,
               int maxScale) {
    if (text.empty()) return;
    const LabelLayout l = fitLabel(int(text.size()), raster.width, raster.height, maxScale);
    if (l.scale == 0) return;
    const int s = l.scale;
    // A text shorter than a full line makes the block only as wide as itself, or it would be
    // placed off its corner.
    const int blockW = std::min<int>(l.perLine, int(text.size())) * kGlyphAdvance * s - s;
    const int blockH = l.lines * kLineAdvance * s - s;
    // the block's corner in the picture (upright text covers blockH across and blockW down)
    const int left = place(align.h, raster.width, l.upright ? blockH : blockW);
    const int top = place(align.v, raster.height, l.upright ? blockW : blockH);
    for (int line = 0; line < l.lines; ++line) {
        const std::string part = text.substr(size_t(line) * l.perLine, l.perLine);
        // Centres a short last line inside the block.
        const int lineX = (blockW - (int(part.size()) * kGlyphAdvance * s - s)) / 2;
        for (size_t i = 0; i < part.size(); ++i) {
            const auto& columns = glyph(part[i]);
            for (int cx = 0; cx < kGlyphWidth; ++cx)
                for (int cy = 0; cy < kGlyphHeight; ++cy) {
                    if (!(columns[cx] >> cy & 1)) continue;
                    for (int dx = 0; dx < s; ++dx)
                        for (int dy = 0; dy < s; ++dy) {
                            // position in the text block, then in the picture
                            const int tx = lineX + int(i) * kGlyphAdvance * s + cx * s + dx;
                            const int ty = line * kLineAdvance * s + cy * s + dy;
                            // Upright text is the block turned a quarter left: its x runs up from
                            // the bottom edge and its lines follow each other to the right.
                            if (l.upright)
                                put(raster, left + ty, top + blockW - 1 - tx, rgb, 255);
                            else
                                put(raster, left + tx, top + ty, rgb, 255);
                        }
                }
        }
    }
}

Raster drawPlaceholder(const AssetEntry& entry) {
    Raster r{entry.width, entry.height, {}};
    r.rgba.resize(size_t(r.width) * r.height * 4);
    const uint32_t edge = darker(entry.color);
    // Two row patterns, the border's and the inside's, copied down the picture.
    Raster edgeRow{r.width, 1, std::vector<uint8_t>(size_t(r.width) * 4)}, insideRow = edgeRow;
    for (int x = 0; x < r.width; ++x) {
        put(edgeRow, x, 0, edge, 255);
        const bool border = x < kBorder || x >= r.width - kBorder;
        put(insideRow, x, 0, border ? edge : entry.color, border ? 255 : alphaOf(entry.fill));
    }
    for (int y = 0; y < r.height; ++y) {
        const bool border = y < kBorder || y >= r.height - kBorder;
        std::copy(border ? edgeRow.rgba.begin() : insideRow.rgba.begin(),
                  border ? edgeRow.rgba.end() : insideRow.rgba.end(),
                  r.rgba.begin() + ptrdiff_t(y) * r.width * 4);
    }
    // A frame has no inside colour to contrast with, so its label takes the border's shade.
    // Otherwise dark ink goes on colours brighter than 150.
    const uint32_t ink = entry.fill == Fill::Frame      ? edge
                         : luminance(entry.color) > 150 ? 0x1A1A1A
                                                        : 0xFFFFFF;
    if (entry.fill == Fill::Solid) {
        drawLabel(r, entry.file, ink, {0, -1}, kMaxLabelScale);  // at the top: what is drawn
    } else {                                                     // over it hides the middle
        // Overlays stacked at one spot put their labels in different corners.
        constexpr LabelAlign kSlots[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}};
        // There are six places, so slots 0 and 6 share the top left corner.
        drawLabel(r, entry.file, ink, kSlots[entry.labelSlot % std::size(kSlots)],
                  kOverlayLabelScale);
    }
    return r;
}

namespace {

bool writePng(const std::filesystem::path& path, const Raster& r, std::string* error) {
    png_image image{};
    // libpng's simplified interface wants the struct zeroed and the version set before use. In the
    // write call below, a row stride of 0 means tightly packed rows.
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(r.width);
    image.height = png_uint_32(r.height);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;  // flat colours compress well at any level
    if (png_image_write_to_file(&image, path.c_str(), 0, r.rgba.data(), 0, nullptr)) return true;
    if (error) *error = path.string() + ": " + image.message;
    png_image_free(&image);
    return false;
}

// mgr must stay the first member: libjpeg hands back a pointer to it, and jpegFail casts that to
// the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default ends the process; jumping back
// turns the error into a false result.
[[noreturn]] void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Plain C data only between setjmp and longjmp. The rows are RGB, ready to encode.
bool encodeJpeg(const uint8_t* rgb, int width, int height, unsigned char** out,
                unsigned long* size) {
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb + size_t(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool writeJpeg(const std::filesystem::path& path, const Raster& r, std::string* error) {
    std::vector<uint8_t> rgb(size_t(r.width) * r.height * 3);
    // Drops the alpha byte, as JPEG has none; a translucent entry would come out in its full
    // colour.
    for (size_t i = 0, n = size_t(r.width) * r.height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = r.rgba[i * 4 + c];
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const bool encoded = encodeJpeg(rgb.data(), r.width, r.height, &data, &size);
    bool written = false;
    if (encoded) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        written = bool(file.write(reinterpret_cast<const char*>(data), std::streamsize(size)));
    }
    // libjpeg allocates the output with malloc, hence free and not delete.
    std::free(data);
    if (!written && error) *error = path.string() + (encoded ? ": cannot write" : ": JPEG failed");
    return written;
}

}  // namespace

// The comparison is case-sensitive. In the manifest PLAY_AREA_BG.jpg is the one picture that takes
// the JPEG path.
bool writeImageFile(const std::filesystem::path& path, const Raster& raster, std::string* error) {
    const std::string ext = path.extension().string();
    if (ext == ".jpg" || ext == ".jpeg") return writeJpeg(path, raster, error);
    return writePng(path, raster, error);
}

}  // namespace assets
