#include "engine/render/ScaledBlit.h"

#include <pixman.h>

#include <algorithm>
#include <vector>

#include "engine/render/ScaledBlitRows.h"

namespace engine {
namespace {

using scaled::Kernels;
using scaled::Tap;

bool runs([[maybe_unused]] ScaledCode code) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") &&
                               __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vbmi");
    return code == ScaledCode::Portable || (code == ScaledCode::Avx2 ? avx2 : avx512);
#else
    return code == ScaledCode::Portable;
#endif
}

constexpr int64_t kFixedOne = 65536;

bool fitsFixed(int64_t v) { return v > INT32_MIN / 2 && v < INT32_MAX / 2; }

void preparePortable(const Tap* taps, int count, int, std::vector<uint8_t>& table) {
    table.resize(sizeof(Tap) * size_t(count));
    std::copy_n(taps, count, reinterpret_cast<Tap*>(table.data()));
}

void scaleRowPortable(const uint32_t* row, const uint8_t* table, int first, int count,
                      uint16_t* out) {
    const Tap* taps = reinterpret_cast<const Tap*>(table) + first;
    for (int i = 0; i < count; ++i, out += 4) {
        const uint32_t l = row[taps[i].left], r = row[taps[i].right];
        for (int c = 0; c < 4; ++c)
            out[c] = uint16_t(((l >> (8 * c)) & 0xff) * taps[i].wl +
                              ((r >> (8 * c)) & 0xff) * taps[i].wr);
    }
}

// The tables and rows one draw works with; kept from draw to draw so a frame allocates nothing.
struct Scratch {
    std::vector<Tap> taps;
    std::vector<uint8_t> table;
    std::vector<uint16_t> rows[2];
    uint16_t* row[2];               // where each scaled row starts, in `rows`
    int rowOf[2];                   // the image row each scaled row holds (-1: none)
    std::vector<uint32_t> widened;  // a one-texel-wide image, doubled across
};

// Column x of the box samples u = s.x + x * s.stepX: taps as pixman's padded bilinear filter has
// them, the weight 7 bits of the fraction.
Tap tapAt(int64_t u, int sourceWidth) {
    const int64_t left = u >> 16;
    const uint8_t w = uint8_t((u >> 9) & 127);
    if (left < 0) return {0, 0, 64, 64};
    if (left >= sourceWidth - 1) return {sourceWidth - 1, sourceWidth - 1, 64, 64};
    if (w == 0) return {int32_t(left), int32_t(left), 64, 64};
    return {int32_t(left), int32_t(left + 1), uint8_t(128 - w), w};
}

void blitWith(const Kernels& kernels, const PixelBuffer& target, const uint32_t* source,
              int sourceWidth, int sourceHeight, const ScaledSampling& s, const ClipBox& box,
              const ClipBox* clips, size_t clipCount, ScaledOp op, uint32_t opacity) {
    if (!source || sourceWidth <= 0 || sourceHeight <= 0 || box.x0 >= box.x1 || box.y0 >= box.y1)
        return;
    opacity = std::min(opacity, 255u);
    if (opacity == 0 && op == ScaledOp::Over) return;
    thread_local Scratch scratch;
    // The kernels read two taps side by side, so a one-texel-wide image is drawn from a copy
    // two wide.
    if (sourceWidth == 1) {
        scratch.widened.resize(size_t(sourceHeight) * 2);
        for (int y = 0; y < sourceHeight; ++y)
            scratch.widened[2 * y] = scratch.widened[2 * y + 1] = source[y];
        source = scratch.widened.data();
        sourceWidth = 2;
    }

    // One column table for the whole box.
    const int width = box.x1 - box.x0;
    scratch.taps.resize(size_t(width) + scaled::kSpareTaps);
    int64_t u = s.x;
    for (int i = 0; i < width; ++i, u += s.stepX) scratch.taps[size_t(i)] = tapAt(u, sourceWidth);
    std::fill_n(scratch.taps.begin() + width, scaled::kSpareTaps, scratch.taps[size_t(width) - 1]);
    kernels.prepare(scratch.taps.data(), width, sourceWidth, scratch.table);

    for (size_t k = 0; k < clipCount; ++k) {
        const int x0 = std::max(box.x0, clips[k].x0), x1 = std::min(box.x1, clips[k].x1);
        const int y0 = std::max(box.y0, clips[k].y0), y1 = std::min(box.y1, clips[k].y1);
        if (x0 >= x1 || y0 >= y1) continue;
        const int count = x1 - x0;
        // room before each row and after it for the kernels' run-over; rows start on a cache
        // line
        for (int slot = 0; slot < 2; ++slot) {
            scratch.rows[slot].resize(size_t(count + 32) * 4 + 32);
            const uintptr_t at = reinterpret_cast<uintptr_t>(scratch.rows[slot].data() + 8 * 4);
            scratch.row[slot] = reinterpret_cast<uint16_t*>((at + 63) & ~uintptr_t(63));
            scratch.rowOf[slot] = -1;
        }
        // The scaled row for image row `y`, made unless one of the two held has it; the one
        // holding `keep` stays.
        const auto scaledRow = [&](int y, int keep) -> const uint16_t* {
            for (int slot = 0; slot < 2; ++slot)
                if (scratch.rowOf[slot] == y) return scratch.row[slot];
            const int slot = scratch.rowOf[0] == keep ? 1 : 0;
            kernels.scaleRow(source + size_t(y) * sourceWidth, scratch.table.data(), x0 - box.x0,
                             count, scratch.row[slot]);
            scratch.rowOf[slot] = y;
            return scratch.row[slot];
        };
        // Target rows in runs that blend the same pair of image rows: each pair scaled once.
        for (int y = y0; y < y1;) {
            int top = 0, rows = 0;
            uint32_t weights[scaled::kMostRows];
            uint32_t* targets[scaled::kMostRows];
            for (; y < y1 && rows < scaled::kMostRows; ++y, ++rows) {
                const int64_t v = s.y + int64_t(s.stepY) * (y - box.y0);
                // padded: above the image and on its last row, the edge row whole
                const int at = int(std::clamp<int64_t>(v >> 16, -1, sourceHeight - 1));
                const int rowTop = std::max(at, 0);
                const uint32_t wb = at < 0 || at == sourceHeight - 1 ? 0 : uint32_t(v >> 9) & 127;
                if (rows > 0 && rowTop != top) break;
                top = rowTop;
                weights[rows] = wb;
                targets[rows] = target.pixels + size_t(y) * target.width + x0;
            }
            const int bottom = std::min(top + 1, sourceHeight - 1);
            const uint16_t* topRow = scaledRow(top, bottom);
            const uint16_t* bottomRow = bottom != top ? scaledRow(bottom, top) : topRow;
            kernels.blendRows(topRow, bottomRow, weights, targets, rows, count, op, opacity);
        }
    }
}

}  // namespace

namespace scaled {
void sizeTable(std::vector<uint8_t>& table, size_t bytes) { table.resize(bytes); }
Kernels portableKernels() { return {preparePortable, scaleRowPortable, blendRowsOneByOne}; }
}  // namespace scaled

std::optional<ScaledSampling> scaledSampling(const AffineTransform& t, int width, int height) {
    // pixman's own fixed-point matrix, and its rounding of a pixel centre through it
    const int64_t a = pixman_double_to_fixed(t.a), b = pixman_double_to_fixed(t.b);
    const int64_t c = pixman_double_to_fixed(t.c), d = pixman_double_to_fixed(t.d);
    const int64_t tx = pixman_double_to_fixed(t.tx), ty = pixman_double_to_fixed(t.ty);
    if (b != 0 || c != 0 || width <= 0 || height <= 0) return std::nullopt;
    const int64_t half = kFixedOne / 2;
    const int64_t x = tx + ((a * half + half) >> 16) - half;
    const int64_t y = ty + ((d * half + half) >> 16) - half;
    // pixman steps in 32 bits: only boxes whose texel positions fit are drawn here
    if (!fitsFixed(x) || !fitsFixed(y) || !fitsFixed(x + a * (width - 1)) ||
        !fitsFixed(y + d * (height - 1)))
        return std::nullopt;
    return ScaledSampling{int32_t(x), int32_t(y), int32_t(a), int32_t(d)};
}

bool scaledCodeRuns(ScaledCode code) { return runs(code); }

ScaledCode widestScaledCode() {
    static const ScaledCode widest = runs(ScaledCode::Avx512) ? ScaledCode::Avx512
                                     : runs(ScaledCode::Avx2) ? ScaledCode::Avx2
                                                              : ScaledCode::Portable;
    return widest;
}

void blitScaledWith(ScaledCode code, const PixelBuffer& target, const uint32_t* source,
                    int sourceWidth, int sourceHeight, const ScaledSampling& sampling,
                    const ClipBox& box, const ClipBox* clips, size_t clipCount, ScaledOp op,
                    uint32_t opacity) {
    if (!runs(code)) code = widestScaledCode();
    const Kernels kernels = code == ScaledCode::Avx512 ? scaled::avx512Kernels()
                            : code == ScaledCode::Avx2 ? scaled::avx2Kernels()
                                                       : scaled::portableKernels();
    blitWith(kernels, target, source, sourceWidth, sourceHeight, sampling, box, clips, clipCount,
             op, opacity);
}

void blitScaled(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                int sourceHeight, const ScaledSampling& sampling, const ClipBox& box,
                const ClipBox* clips, size_t clipCount, ScaledOp op, uint32_t opacity) {
    blitScaledWith(widestScaledCode(), target, source, sourceWidth, sourceHeight, sampling, box,
                   clips, clipCount, op, opacity);
}

}  // namespace engine
