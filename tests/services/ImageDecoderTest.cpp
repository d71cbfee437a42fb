/*
 * Builds small PNG and JPEG files, some good and some deliberately broken, and checks what
 * decodeImage makes of them. Good files must give the right size and premultiplied pixels, with
 * alpha in the top byte, then red, green and blue. Broken ones must give no image and a non-empty
 * error text. The fixtures come from writePng, libpng and libjpeg, and several tests then patch
 * bytes at fixed offsets or cut the end off. Random damage is seeded, so a failing round can be
 * repeated.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <random>

#include "TestSupport.h"
#include "engine/texture/ImageDecoder.h"

namespace {

using engine::decodeImage;
using engine::writePng;
using services_test::readBytes;
using services_test::ScratchDir;

// Premultiplied pixels whose straight form converts back exactly, rows distinct so the row
// order shows: opaque colours, a transparent pixel and half-transparent ones.
const engine::Pixels kPixels = {
    0xffff0000, 0xff00ff00, 0xff0000ff,  // top row
    0x00000000, 0x80800000, 0x80404040,  // bottom row
};

// Goes through a real file because writePng takes a path. The check is an EXPECT, since an ASSERT
// cannot be used in a function that returns a value; after a failed write the caller still gets
// whatever readBytes returns.
std::vector<uint8_t> pngBytes(const ScratchDir& dir) {
    const auto path = dir / "fixture.png";
    std::string error;
    EXPECT_TRUE(writePng(path.string(), 3, 2, kPixels.data(), &error)) << error;
    return readBytes(path);
}

// Encodes a picture of one flat colour, which keeps JPEG loss small enough for callers to compare
// against the colour they asked for. The standard libjpeg error handler ends the process on a
// fatal error, so there is no failure result to handle.
std::vector<uint8_t> jpegBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output itself and may move it as it grows. The buffer and size
    // variables hold the final values only after jpeg_finish_compress, and the caller has to free
    // the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), {r, g, b});
    // jpeg_write_scanlines advances next_scanline, which ends the loop. All rows are alike, so the
    // same one is passed each time.
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

// Overwrites four bytes from index at, highest byte first, without growing the vector, so at + 3
// must already exist. For example, 9000 is 0x2328 and is stored as 00 00 23 28.
void putBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (24 - 8 * i));
}

TEST(ImageDecoder, PngRoundTripKeepsPixelsAndRowOrder) {
    ScratchDir dir;
    std::string error;
    const auto image = decodeImage(pngBytes(dir), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, kPixels);
}

// A PNG of the given colour type written by libpng from straight RGBA rows (libpng
// reduces them to the type), with a transparent colour for the types that take one.
std::vector<uint8_t> pngOfType(int colorType, const std::vector<uint8_t>& rgba, int width,
                               int height, bool transparentColour) {
    std::vector<uint8_t> out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = colorType == PNG_COLOR_TYPE_GRAY         ? PNG_FORMAT_GRAY
                   : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? PNG_FORMAT_GA
                   : colorType == PNG_COLOR_TYPE_RGB        ? PNG_FORMAT_RGB
                                                            : PNG_FORMAT_RGBA;
    // The count is 1 for grey, 2 for grey with alpha, 3 for RGB and 4 for RGBA. So three or more
    // means colour, and an even count means that alpha is kept.
    const int channels = int(PNG_IMAGE_PIXEL_CHANNELS(image.format));
    std::vector<uint8_t> rows;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint8_t* p = &rgba[i];
        if (channels >= 3)
            rows.insert(rows.end(), {p[0], p[1], p[2]});
        else
            rows.push_back(p[0]);
        if (channels % 2 == 0) rows.push_back(p[3]);
    }
    png_alloc_size_t size = 0;
    // This first call only works out the size needed. The second one writes the file and sets size
    // to the bytes really used, hence the second resize. A row stride of 0 means tightly packed
    // rows.
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rows.data(), 0, nullptr));
    out.resize(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), 0, nullptr));
    out.resize(size);
    if (!transparentColour) return out;
    // tRNS for grey 0 goes right before the first IDAT: length, type, grey value, crc.
    const std::vector<uint8_t> key = {'I', 'D', 'A', 'T'};
    // The search finds the chunk's type, and its length field sits four bytes earlier. Inserting
    // at the type itself would split the chunk.
    auto idat = std::search(out.begin(), out.end(), key.begin(), key.end()) - 4;
    std::vector<uint8_t> chunk = {0, 0, 0, 2, 't', 'R', 'N', 'S', 0, 0, 0, 0, 0, 0};
    // A chunk's crc covers its type and data but not its length: here 4 + 2 bytes starting at
    // offset 4, with the result stored at offset 10.
    putBigEndian32(chunk, 10, uint32_t(crc32(0, chunk.data() + 4, 6)));
    out.insert(idat, chunk.begin(), chunk.end());
    return out;
}

// An interlaced (Adam7) RGBA PNG, which libpng's simple writer does not make.
std::vector<uint8_t> interlacedPng(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over the file in pieces, and the callback appends each to out, which it gets
    // back through the io pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // These pointers lead into rgba itself, 4 bytes per pixel, so rgba must stay alive and
    // unchanged until png_write_png returns. The cast only satisfies libpng's non-const row type.
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(const_cast<png_bytep>(rgba.data()) + size_t(y) * width * 4);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every colour type comes out as premultiplied ARGB words, alpha from the data or from a
// transparent colour, full alpha otherwise, and says whether it is opaque. Rows of 11 take
// both the eight-pixel steps and the single pixels after them.
TEST(ImageDecoder, PngColourTypesDecodeToPremultipliedArgb) {
    const int width = 11, height = 3;
    std::vector<uint8_t> rgba, opaqueRgba;
    // The values wrap at 256, which spreads colours and alphas over the range. Pixel 0 has alpha 0
    // and pixel 1 is (180, 20, 10) with alpha 23; opaqueRgba has the same colours at full alpha.
    for (int i = 0; i < width * height; ++i) {
        const uint8_t v = uint8_t(i * 20);
        rgba.insert(rgba.end(), {uint8_t(200 - v), v, uint8_t(v / 2), uint8_t(i * 23)});
        opaqueRgba.insert(opaqueRgba.end(), {uint8_t(200 - v), v, uint8_t(v / 2), 0xff});
    }
    std::vector<uint8_t> grey;  // grey rows as a straight RGBA, first pixel 0 (transparent key)
    for (size_t i = 0; i < rgba.size(); i += 4)
        grey.insert(grey.end(), {rgba[i + 1], rgba[i + 1], rgba[i + 1], rgba[i + 3]});
    // Works out the wanted words independently of the decoder, rounding each product to the
    // nearest value. For pixel 1 of rgba, red is (180 * 23 + 127) / 255 = 16, green 2 and blue 1,
    // giving 0x17100201. With keyZero a black pixel gets alpha 0 and so becomes the word 0.
    auto expected = [&](const std::vector<uint8_t>& from, bool alpha, bool keyZero) {
        engine::Pixels pixels;
        for (size_t i = 0; i < from.size(); i += 4) {
            uint32_t a = alpha ? from[i + 3] : 0xff;
            if (keyZero && from[i] == 0 && from[i + 1] == 0 && from[i + 2] == 0) a = 0;
            auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            pixels.push_back(a << 24 | mul(from[i]) << 16 | mul(from[i + 1]) << 8 |
                             mul(from[i + 2]));
        }
        return pixels;
    };
    struct Case {
        const char* name;
        int colorType;
        // A reference, so the source vectors must outlive the table.
        const std::vector<uint8_t>& source;
        bool alpha, transparentColour;
    };
    // clang-format off
    const Case cases[] = {
        {"rgba",             PNG_COLOR_TYPE_RGB_ALPHA,  rgba,       true,  false},
        {"rgba, all opaque", PNG_COLOR_TYPE_RGB_ALPHA,  opaqueRgba, true,  false},
        {"rgb",              PNG_COLOR_TYPE_RGB,        rgba,       false, false},
        {"grey",             PNG_COLOR_TYPE_GRAY,       grey,       false, false},
        {"grey alpha",       PNG_COLOR_TYPE_GRAY_ALPHA, grey,       true,  false},
        {"grey, tRNS black", PNG_COLOR_TYPE_GRAY,       grey,       false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto bytes = pngOfType(c.colorType, c.source, width, height, c.transparentColour);
        std::string error;
        const auto image = decodeImage(bytes, &error);
        ASSERT_TRUE(image) << c.name << ": " << error;
        const engine::Pixels want = expected(c.source, c.alpha, c.transparentColour);
        EXPECT_EQ(image->pixels, want) << c.name;
        // A word is at least 0xff000000 exactly when its alpha is 255. The all-opaque RGBA case
        // must report true although its type has an alpha channel, so the flag has to follow the
        // pixels and not the colour type.
        EXPECT_EQ(image->opaque, std::all_of(want.begin(), want.end(),
                                             [](uint32_t p) { return p >= 0xff000000u; }))
            << c.name;
    }
    // Interlacing changes only the order in which pixels are stored, so the same expected words
    // apply as for the plain files.
    for (const auto* source : {&rgba, &opaqueRgba}) {
        std::string error;
        const auto image = decodeImage(interlacedPng(*source, width, height), &error);
        ASSERT_TRUE(image) << "interlaced: " << error;
        EXPECT_EQ(image->pixels, expected(*source, true, false)) << "interlaced";
        EXPECT_EQ(image->opaque, source == &opaqueRgba) << "interlaced";
    }
}

// The picture data is still checked: one changed byte inside it is refused.
TEST(ImageDecoder, ChangedPictureDataIsRefused) {
    ScratchDir dir;
    auto bytes = pngBytes(dir);
    const std::vector<uint8_t> key = {'I', 'D', 'A', 'T'};
    const auto idat = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    ASSERT_NE(idat, bytes.end());
    // idat points at the four type letters, so index 6 is the third data byte, just past the
    // two-byte zlib header. One bit is flipped and the stored crc is left as it was, so the two no
    // longer agree.
    idat[6] ^= 0x10;
    std::string error;
    EXPECT_FALSE(decodeImage(bytes, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ImageDecoder, WritePngStoresStraightAlpha) {
    ScratchDir dir;
    const auto bytes = pngBytes(dir);
    // Find the half-transparent red pixel's straight value by decoding the PNG with libpng
    // itself, without our premultiplication.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // Set after the begin call, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which depends on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    // Row 1, column 1 of a picture three pixels wide, which is 0x80800000 in kPixels. Its red of
    // 128 at alpha 128 is 128 * 255 / 128 = 255 when straight; a file holding premultiplied values
    // would show 128 here.
    const uint8_t* halfRed = &rgba[(3 + 1) * 4];
    EXPECT_EQ(halfRed[0], 255);
    EXPECT_EQ(halfRed[1], 0);
    EXPECT_EQ(halfRed[3], 0x80);
}

TEST(ImageDecoder, TruncatedPngIsRefused) {
    ScratchDir dir;
    auto bytes = pngBytes(dir);
    // The cuts leave the signature alone, stop inside the header chunk after the width, drop half
    // the file, and take the 12-byte end chunk plus the last crc byte of the chunk before it.
    for (size_t keep : {size_t(8), size_t(20), bytes.size() / 2, bytes.size() - 13}) {
        std::string error;
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + keep);
        EXPECT_FALSE(decodeImage(cut, &error)) << keep;
        EXPECT_FALSE(error.empty()) << keep;
    }
}

TEST(ImageDecoder, OversizedPngHeaderIsRefused) {
    ScratchDir dir;
    auto bytes = pngBytes(dir);
    // IHDR: length(4) "IHDR"(4) width(4) height(4) ... crc(4), right after the 8-byte magic.
    ASSERT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    putBigEndian32(bytes, 16, 9000);
    putBigEndian32(bytes, 20, 9000);
    // The crc is made to match the new header, so that a checksum error is not what gets the file
    // refused. It covers the 4 type bytes and 13 data bytes from offset 12.
    putBigEndian32(bytes, 29, uint32_t(crc32(0, bytes.data() + 12, 17)));
    std::string error;
    EXPECT_FALSE(decodeImage(bytes, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ImageDecoder, GarbageIsRefused) {
    std::mt19937 random(7);
    std::vector<uint8_t> noise(512);
    for (auto& b : noise) b = uint8_t(random());
    const std::vector<std::vector<uint8_t>> prefixes = {
        {},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'},
        {0xff, 0xd8, 0xff},
    };
    for (const auto& prefix : prefixes) {
        // Length 0 tests each prefix alone, and with the empty prefix it tests wholly empty input,
        // which must also give an error text.
        for (size_t length : {size_t(0), size_t(1), size_t(40), noise.size()}) {
            std::vector<uint8_t> bytes = prefix;
            bytes.insert(bytes.end(), noise.begin(), noise.begin() + length);
            std::string error;
            EXPECT_FALSE(decodeImage(bytes, &error)) << prefix.size() << "+" << length;
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ImageDecoder, JpegDecodesOpaqueTopRowFirst) {
    const auto bytes = jpegBytes(16, 8, 200, 40, 90);
    std::string error;
    const auto image = decodeImage(bytes, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    ASSERT_EQ(image->pixels.size(), 16u * 8u);
    for (uint32_t p : image->pixels) {
        EXPECT_EQ(p >> 24, 0xffu);
        // JPEG is lossy even for a flat colour, so each channel may be off by up to 4. Alpha must
        // be exact, because the format stores none.
        EXPECT_NEAR(int((p >> 16) & 0xff), 200, 4);
        EXPECT_NEAR(int((p >> 8) & 0xff), 40, 4);
        EXPECT_NEAR(int(p & 0xff), 90, 4);
    }
}

TEST(ImageDecoder, TruncatedOrOversizedJpegIsRefused) {
    const auto whole = jpegBytes(64, 64, 10, 20, 30);
    std::string error;
    EXPECT_FALSE(
        decodeImage(std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2), &error));
    EXPECT_FALSE(error.empty());

    auto big = whole;
    size_t sof = 0;
    // The search starts after the two-byte start marker, and its bound keeps the size bytes up to
    // sof + 8 inside the vector. Finding nothing leaves sof at 0, which the check below catches
    // before anything is overwritten.
    for (size_t i = 2; i + 9 < big.size(); ++i)
        if (big[i] == 0xff && big[i + 1] == 0xc0) sof = i;
    ASSERT_NE(sof, 0u);
    // SOF0: marker(2) length(2) precision(1) height(2) width(2)
    big[sof + 5] = 9000 >> 8, big[sof + 6] = 9000 & 0xff;
    // Split by hand into 35 and 40, since 35 * 256 + 40 = 9000.
    big[sof + 7] = 9000 >> 8, big[sof + 8] = 9000 & 0xff;
    // Without this, the text left by the truncated file would satisfy the last check.
    error.clear();
    EXPECT_FALSE(decodeImage(big, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// Damaged copies of good files: every result is either refused with a reason or a whole
// image; nothing reads or writes out of bounds (run under the sanitizers in CI).
TEST(ImageDecoder, DamagedFilesAreRefusedOrWhole) {
    ScratchDir dir;
    const std::vector<std::vector<uint8_t>> originals = {pngBytes(dir),
                                                         jpegBytes(24, 16, 90, 160, 30)};
    std::mt19937 random(2024);
    for (const auto& original : originals) {
        for (int round = 0; round < 300; ++round) {
            auto bytes = original;
            // Overwrites one to eight bytes; a position may repeat or receive its old value, so a
            // round can leave the file unchanged. The first three bytes are spared.
            const int flips = 1 + int(random() % 8);
            for (int f = 0; f < flips; ++f)
                bytes[3 + random() % (bytes.size() - 3)] = uint8_t(random());
            // Every third round also shortens the file, to between 3 bytes and one less than its
            // full size.
            if (round % 3 == 0) bytes.resize(3 + random() % (bytes.size() - 3));
            std::string error;
            const auto image = decodeImage(bytes, &error);
            if (!image) {
                EXPECT_FALSE(error.empty());
                continue;
            }
            EXPECT_GT(image->width, 0);
            EXPECT_GT(image->height, 0);
            EXPECT_LE(image->width, engine::kMaxImageSide);
            EXPECT_LE(image->height, engine::kMaxImageSide);
            // Widened before multiplying, so the product is not computed in int.
            EXPECT_EQ(image->pixels.size(), size_t(image->width) * size_t(image->height));
        }
    }
}

}  // namespace
