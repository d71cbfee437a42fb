#include "engine/texture/ImageDecoder.h"

// clang-format off
#include <algorithm>
#include <cstdio>   // jpeglib.h uses FILE
#include <jpeglib.h>
#include <jerror.h>  // needs jpeglib.h
// clang-format on
#include <png.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace engine {
namespace {

constexpr uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kJpegMagic[3] = {0xff, 0xd8, 0xff};

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

uint32_t premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// ---- PNG ----

struct PngReadState {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
    std::string message;
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (state->bytes.size() - state->offset < length) png_error(png, "truncated data");
    std::memcpy(out, state->bytes.data() + state->offset, length);
    state->offset += length;
}

void pngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    if (state) state->message = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Everything that changes between setjmp and a possible longjmp lives on the heap, reached
// through a pointer that never changes, so its value is well defined after the jump.
struct PngJob {
    PngReadState state;
    DecodedImage image;
    std::vector<png_bytep> rows;
};

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// libpng writes each row straight into the picture, four bytes a pixel with alpha last (first
// on a big-endian machine, where the word then reads a8r8g8b8). On a little-endian one the word
// reads a8b8g8r8, and red and blue are swapped here, in the pass over the row that follows
// anyway: libpng's own swap goes byte by byte and cost a quarter of the decoding; with AVX2
// one byte shuffle swaps eight pixels.
void setRowLayout(png_structp png) {
    if constexpr (kLittleEndian) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png);
    }
}

uint32_t swapRedBlue(uint32_t p) { return (p & 0xff00ff00u) | (p >> 16 & 0xff) | (p & 0xff) << 16; }

#if defined(__x86_64__)
// toArgbWords eight pixels a step.
__attribute__((target("avx2"))) uint32_t toArgbWordsAvx2(uint32_t* row, size_t width) {
    __m256i all8 = _mm256_set1_epi32(-1);
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2,
                                           1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    size_t x = 0;
    for (; x + 8 <= width; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(row + x);
        const __m256i p = _mm256_loadu_si256(at);
        all8 = _mm256_and_si256(all8, p);
        _mm256_storeu_si256(at, _mm256_shuffle_epi8(p, order));
    }
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), all8);
    uint32_t all = 0xffffffffu;
    for (uint32_t lane : lanes) all &= lane;
    for (; x < width; ++x) {
        all &= row[x];
        row[x] = swapRedBlue(row[x]);
    }
    return all;
}
#endif

// Red and blue swapped where the layout needs it; the AND of every pixel (its top byte is
// 0xff when all of them are opaque).
uint32_t toArgbWords(uint32_t* row, size_t width) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (kLittleEndian && avx2) return toArgbWordsAvx2(row, width);
#endif
    uint32_t all = 0xffffffffu;
    for (size_t x = 0; x < width; ++x) {
        all &= row[x];
        if constexpr (kLittleEndian) row[x] = swapRedBlue(row[x]);
    }
    return all;
}

// One row as libpng left it to premultiplied a8r8g8b8; true when all of it is opaque.
bool finishRow(uint32_t* row, size_t width) {
    if (toArgbWords(row, width) >= 0xff000000u) return true;
    for (size_t x = 0; x < width; ++x) {
        const uint32_t p = row[x], a = p >> 24;
        if (a != 0xff) row[x] = premultiply((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff, a);
    }
    return false;
}

std::optional<DecodedImage> decodePng(std::span<const uint8_t> bytes, std::string* error) {
    const auto job = std::make_unique<PngJob>();
    job->state.bytes = bytes;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &job->state, pngError, pngWarning);
    if (!png) return setError(error, "out of memory"), std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return setError(error, "out of memory"), std::nullopt;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        const std::string& message = job->state.message;
        setError(error, "PNG: " + (message.empty() ? std::string("bad data") : message));
        return std::nullopt;
    }
    png_set_read_fn(png, &job->state, pngRead);
    // libpng refuses larger headers itself, before any pixel memory is allocated.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // Every chunk's CRC-32 still covers the compressed bytes, so the zlib checksum on top
    // finds nothing more; it was a tenth of a large picture's decoding time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        png_error(png, "image too large");

    png_set_expand(png);  // palette and low-bit grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    setRowLayout(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");

    DecodedImage& image = job->image;
    image.width = int(width);
    image.height = int(height);
    image.pixels.resize(size_t(width) * height);
    job->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        job->rows[y] = reinterpret_cast<png_bytep>(image.pixels.data() + size_t(y) * width);
    image.opaque = true;  // pixels without alpha are given full alpha
    if (passes == 1) {
        // Each row is finished as soon as it is decoded, while it is still in the cache.
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, job->rows[y], nullptr);
            image.opaque &= finishRow(image.pixels.data() + size_t(y) * width, width);
        }
    } else {
        png_read_image(png, job->rows.data());  // an interlaced row is done only in the last pass
        for (png_uint_32 y = 0; y < height; ++y)
            image.opaque &= finishRow(image.pixels.data() + size_t(y) * width, width);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(image);
}

// ---- JPEG ----

struct JpegJob {
    jpeg_decompress_struct info{};
    jpeg_error_mgr manager{};
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool endedEarly = false;
    DecodedImage image;
    std::vector<uint8_t> row;
};

void jpegErrorExit(j_common_ptr info) {
    auto* job = static_cast<JpegJob*>(info->client_data);
    info->err->format_message(info, job->message);
    std::longjmp(job->jump, 1);
}

// libjpeg pads a stream that ends early with grey and only warns; remember that, so a
// truncated file is refused instead of showing half a picture.
void jpegMessage(j_common_ptr info, int level) {
    auto* job = static_cast<JpegJob*>(info->client_data);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) job->endedEarly = true;
}

std::optional<DecodedImage> decodeJpeg(std::span<const uint8_t> bytes, std::string* error) {
    const auto job = std::make_unique<JpegJob>();
    job->info.err = jpeg_std_error(&job->manager);
    job->manager.error_exit = jpegErrorExit;
    job->manager.emit_message = jpegMessage;
    job->info.client_data = job.get();  // kept by jpeg_create_decompress
    if (setjmp(job->jump)) {
        jpeg_destroy_decompress(&job->info);
        setError(error, std::string("JPEG: ") + job->message);
        return std::nullopt;
    }
    jpeg_create_decompress(&job->info);
    jpeg_mem_src(&job->info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&job->info, TRUE);
    if (job->info.image_width == 0 || job->info.image_height == 0 ||
        job->info.image_width > kMaxImageSide || job->info.image_height > kMaxImageSide) {
        jpeg_destroy_decompress(&job->info);
        setError(error, "JPEG: image too large");
        return std::nullopt;
    }
    job->info.out_color_space = JCS_RGB;  // libjpeg converts greyscale and CMYK
    jpeg_start_decompress(&job->info);
    const int width = int(job->info.output_width), height = int(job->info.output_height);
    DecodedImage& image = job->image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height);
    image.opaque = true;
    job->row.resize(size_t(width) * job->info.output_components);
    while (job->info.output_scanline < job->info.output_height && !job->endedEarly) {
        const size_t y = job->info.output_scanline;
        JSAMPROW rowPointer = job->row.data();
        if (jpeg_read_scanlines(&job->info, &rowPointer, 1) != 1) break;
        uint32_t* out = &image.pixels[y * width];
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &job->row[size_t(x) * 3];
            out[x] = 0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    const bool complete = !job->endedEarly && job->info.output_scanline == job->info.output_height;
    if (complete) jpeg_finish_decompress(&job->info);
    const bool endedEarly = job->endedEarly;
    jpeg_destroy_decompress(&job->info);
    if (!complete || endedEarly) {
        setError(error, "JPEG: truncated data");
        return std::nullopt;
    }
    return std::move(image);
}

}  // namespace

std::optional<DecodedImage> decodeImage(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() >= sizeof kPngMagic &&
        std::memcmp(bytes.data(), kPngMagic, sizeof kPngMagic) == 0)
        return decodePng(bytes, error);
    if (bytes.size() >= sizeof kJpegMagic &&
        std::memcmp(bytes.data(), kJpegMagic, sizeof kJpegMagic) == 0)
        return decodeJpeg(bytes, error);
    setError(error, "not a PNG or JPEG image");
    return std::nullopt;
}

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

void pngWriteError(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text) *text = message;
    png_longjmp(png, 1);
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const uint32_t* pixels,
              std::string* error) {
    if (width <= 0 || height <= 0 || !pixels) return setError(error, "empty image"), false;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return setError(error, "cannot open " + path), false;

    // Straight (un-premultiplied) rows, made before libpng can jump: RGB when every pixel is
    // opaque (a drawn frame always is), which is a quarter less to compress.
    const size_t count = size_t(width) * size_t(height);
    const bool opaque =
        std::all_of(pixels, pixels + count, [](uint32_t p) { return p >= 0xff000000u; });
    const size_t channels = opaque ? 3 : 4;
    std::vector<uint8_t> bytes(count * channels);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        auto unmul = [a](uint32_t c) -> uint8_t {
            if (a == 0) return 0;
            const uint32_t v = (c * 255 + a / 2) / a;
            return uint8_t(v > 255 ? 255 : v);
        };
        uint8_t* out = bytes.data() + i * channels;
        out[0] = unmul((p >> 16) & 0xff);
        out[1] = unmul((p >> 8) & 0xff);
        out[2] = unmul(p & 0xff);
        if (!opaque) out[3] = uint8_t(a);
    }
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = bytes.data() + size_t(y) * width * channels;

    std::string message;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, pngWriteError, pngWarning);
    if (!png) return setError(error, "out of memory"), false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return setError(error, "PNG: " + message), false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fast settings: screenshots are for looking at and comparing, not for shipping. One
    // filter and the quickest deflate level cost a fraction of the defaults' time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
        return setError(error, "write failed: " + path), false;
    return true;
}

}  // namespace engine
