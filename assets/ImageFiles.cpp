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
constexpr int kMaxShowScale = 24;      // a key's letter, a card's number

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

// Lines as even as possible, none longer than `perLine`.
std::vector<std::string> evenLines(const std::string& text, int perLine) {
    const size_t length = text.size(), count = (length + perLine - 1) / perLine;
    std::vector<std::string> lines;
    for (size_t i = 0, at = 0; i < count; ++i) {
        const size_t take = length / count + (i < length % count ? 1 : 0);
        lines.push_back(text.substr(at, take));
        at += take;
    }
    return lines;
}

// One form's best layout: on one line, or wrapped when that is at least twice as large.
CaptionLayout fitForm(const std::string& text, int width, int height, int maxScale, bool oneLine) {
    CaptionLayout best[2];  // one line, wrapped
    const int length = int(text.size());
    for (int wrap = 0; wrap < (oneLine ? 1 : 2); ++wrap)
        for (bool upright : {false, true}) {
            if (upright && oneLine) continue;
            const int across = (upright ? height : width) - 2 * kMargin;
            const int along = (upright ? width : height) - 2 * kMargin;
            // Turned text is harder to read: worth it only for clearly larger type.
            const int found = best[wrap].scale;
            const int least = found == 0 ? 1 : found + (upright ? 2 : 1);
            for (int s = maxScale; s >= least; --s) {
                const int perLine = (across + s) / (kGlyphAdvance * s);
                if (perLine < 1) continue;
                const int lines = (length + perLine - 1) / perLine;
                if (lines > 1 && (!wrap || perLine < 2 * kMinCaptionLine)) continue;
                if (lines * kLineAdvance * s - s > along) continue;
                best[wrap] = {s, upright, evenLines(text, perLine)};
                break;
            }
        }
    return best[1].scale >= 2 * best[0].scale ? best[1] : best[0];
}

// Where a block of `size` goes along an edge of `length`: -1 start, 0 centre, +1 end.
int place(int align, int length, int size) {
    // For a length of 300 and a size of 100 the three answers are 4, 100 and 196.
    return align < 0 ? kMargin : align > 0 ? length - kMargin - size : (length - size) / 2;
}

// A caption in the band of the picture from `bandTop` down `bandHeight` pixels, across the
// whole width: `v` -1 at the band's top, 0 in its middle, +1 at its bottom; `align` across.
void captionInBand(Raster& r, const std::vector<std::string>& forms, uint32_t rgb, int bandTop,
                   int bandHeight, int v, int maxScale, bool oneLine = false, int align = 0) {
    const CaptionLayout l = fitCaption(forms, r.width, bandHeight, maxScale, oneLine);
    if (l.scale == 0) return;
    const int w = l.upright ? captionHeight(l) : captionWidth(l);
    const int h = l.upright ? captionWidth(l) : captionHeight(l);
    drawCaption(r, l, rgb, place(align, r.width, w), bandTop + place(v, bandHeight, h));
}

// Overlays caption themselves in rows from the bottom, one row per overlay of their size: the
// row's type scale, the same for the whole group so the rows never meet.
int overlayRowScale(const AssetEntry& e) {
    const int room = e.height * 2 / 5 - kMargin;  // the solid picture beneath keeps the rest
    for (int s = kOverlayLabelScale; s > 1; --s)
        if (e.labelRows * kLineAdvance * s <= room) return s;
    return 1;
}

}  // namespace

int captionWidth(const CaptionLayout& l) {
    size_t widest = 0;
    for (const auto& line : l.lines) widest = std::max(widest, line.size());
    return int(widest) * kGlyphAdvance * l.scale - l.scale;
}
int captionHeight(const CaptionLayout& l) {
    return int(l.lines.size()) * kLineAdvance * l.scale - l.scale;
}

void drawCaption(Raster& raster, const CaptionLayout& l, uint32_t rgb, int left, int top) {
    const int s = l.scale, blockW = captionWidth(l), blockH = captionHeight(l);
    for (size_t line = 0; line < l.lines.size(); ++line) {
        const std::string& part = l.lines[line];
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
                            const int ty = int(line) * kLineAdvance * s + cy * s + dy;
                            if (l.upright)
                                put(raster, left + blockH - 1 - ty, top + tx, rgb, 255);
                            else
                                put(raster, left + tx, top + ty, rgb, 255);
                        }
                }
        }
    }
}

std::vector<std::string> captionForms(const std::string& file) {
    std::vector<std::string> forms{file};
    const auto dot = file.rfind('.');
    std::string form = file.substr(0, dot);
    if (dot != std::string::npos && dot > 0) forms.push_back(form);
    const auto first = form.find('_');
    if (first == std::string::npos || first + 1 >= form.size()) return forms;
    form = form.substr(first + 1);
    forms.push_back(form);
    // then the words from the end, while one is left: "strawberry_1_jam", "strawberry_1", ...
    for (auto last = form.find_last_of("_-"); last != std::string::npos && last > 0;
         last = form.find_last_of("_-")) {
        form.resize(last);
        forms.push_back(form);
    }
    return forms;
}

CaptionLayout fitCaption(const std::vector<std::string>& forms, int width, int height, int maxScale,
                         bool oneLine) {
    // Smaller type first, down to twice the smallest; then a shorter form; the smallest type
    // only when no form fits otherwise.
    for (int least : {std::min(2, maxScale), 1})
        for (const std::string& form : forms) {
            if (form.empty()) continue;
            CaptionLayout l = fitForm(form, width, height, maxScale, oneLine);
            if (l.scale >= least) return l;
        }
    return {};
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
    const uint32_t ink = entry.fill == Fill::Frame      ? edge
                         : luminance(entry.color) > 150 ? 0x1A1A1A
                                                        : 0xFFFFFF;
    const auto forms = captionForms(entry.file);
    if (!entry.shows.empty()) {
        // What it stands for, large in the middle; the file name above it if there is room.
        captionInBand(r, {entry.shows}, ink, r.height / 5, r.height * 3 / 5, 0, kMaxShowScale,
                      true);
        captionInBand(r, forms, ink, 0, r.height / 5, -1, kMaxLabelScale, true);
    } else if (entry.fill == Fill::Solid) {
        // At the top, where what is drawn over it hides least; above the rows of the overlays
        // that share its spot.
        captionInBand(r, forms, ink, 0, entry.sharesSpot ? r.height * 3 / 5 : r.height,
                      entry.captionAtFoot ? 1 : -1, kMaxLabelScale);
    } else {
        // A band just tall enough for one line at the row's scale, its text on the row's foot.
        const int s = overlayRowScale(entry), pitch = kLineAdvance * s;
        const int rowBottom = r.height - kMargin - (entry.labelSlot % entry.labelRows) * pitch;
        const int band = pitch - s + 2 * kMargin;
        // at the left: clear of the centred captions of what stands on it (a room's bed)
        captionInBand(r, forms, ink, rowBottom + kMargin - band, band, 1, s, true, -1);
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
