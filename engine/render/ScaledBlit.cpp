#include "engine/render/ScaledBlit.h"

#include <pixman.h>

#include <algorithm>
#include <vector>

#include "engine/render/ScaledBlitRows.h"

namespace engine {
namespace {

using scaled::Columns;
using scaled::Kernels;

bool hasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

constexpr int64_t kFixedOne = 65536;

bool fitsFixed(int64_t v) { return v > INT32_MIN / 2 && v < INT32_MAX / 2; }

void scaleRowPortable(const uint32_t* row, Columns columns, int count, uint16_t* out) {
    for (int i = 0; i < count; ++i, out += 4) {
        const uint32_t* taps = row + columns.index[i];
        const uint32_t wl = columns.weights[i] & 0xffff, wr = columns.weights[i] >> 16;
        for (int c = 0; c < 4; ++c)
            out[c] =
                uint16_t(((taps[0] >> (8 * c)) & 0xff) * wl + ((taps[1] >> (8 * c)) & 0xff) * wr);
    }
}

// The tables and rows one draw works with; kept from draw to draw so a frame allocates nothing.
struct Scratch {
    std::vector<int32_t> index;
    std::vector<uint32_t> weights;
    std::vector<uint16_t> rows[2];
    int rowOf[2];                   // the image row each scaled row holds (-1: none)
    std::vector<uint32_t> widened;  // a one-texel-wide image, doubled across
};

void blitWith(const Kernels& kernels, const PixelBuffer& target, const uint32_t* source,
              int sourceWidth, int sourceHeight, const ScaledSampling& s, const ClipBox& box,
              const ClipBox* clips, size_t clipCount, ScaledOp op, uint32_t opacity) {
    if (!source || sourceWidth <= 0 || sourceHeight <= 0 || box.x0 >= box.x1 || box.y0 >= box.y1)
        return;
    opacity = std::min(opacity, 255u);
    if (opacity == 0 && op == ScaledOp::Over) return;
    thread_local Scratch scratch;
    // Two taps are read side by side, so a one-texel-wide image is drawn from a copy two wide.
    if (sourceWidth == 1) {
        scratch.widened.resize(size_t(sourceHeight) * 2);
        for (int y = 0; y < sourceHeight; ++y)
            scratch.widened[2 * y] = scratch.widened[2 * y + 1] = source[y];
        source = scratch.widened.data();
        sourceWidth = 2;
    }

    // One column table for the whole box, with room for the kernels' run-over.
    const int width = box.x1 - box.x0;
    scratch.index.resize(size_t(width) + 4);
    scratch.weights.resize(size_t(width) + 4);
    for (int i = 0; i < width + 4; ++i) {
        const int64_t u = s.x + int64_t(s.stepX) * std::min(i, width - 1);
        int64_t left = u >> 16;
        uint32_t w = uint32_t(u >> 9) & 127;
        // Padded edges: both taps on the border texel, which the weights pick out whole.
        if (left < 0) {
            left = 0, w = 0;
        } else if (left >= sourceWidth - 1) {
            left = sourceWidth - 2, w = 128;
        }
        scratch.index[size_t(i)] = int32_t(left);
        scratch.weights[size_t(i)] = w << 16 | (128 - w);
    }

    for (size_t k = 0; k < clipCount; ++k) {
        const int x0 = std::max(box.x0, clips[k].x0), x1 = std::min(box.x1, clips[k].x1);
        const int y0 = std::max(box.y0, clips[k].y0), y1 = std::min(box.y1, clips[k].y1);
        if (x0 >= x1 || y0 >= y1) continue;
        const int count = x1 - x0;
        const Columns columns{scratch.index.data() + (x0 - box.x0),
                              scratch.weights.data() + (x0 - box.x0)};
        for (auto& row : scratch.rows) row.resize(size_t(count + 4) * 4);
        scratch.rowOf[0] = scratch.rowOf[1] = -1;
        // The scaled row for image row `y`, made unless one of the two held has it; the one
        // holding `keep` stays.
        const auto scaledRow = [&](int y, int keep) -> const uint16_t* {
            for (int slot = 0; slot < 2; ++slot)
                if (scratch.rowOf[slot] == y) return scratch.rows[slot].data();
            const int slot = scratch.rowOf[0] == keep ? 1 : 0;
            kernels.scaleRow(source + size_t(y) * sourceWidth, columns, count,
                             scratch.rows[slot].data());
            scratch.rowOf[slot] = y;
            return scratch.rows[slot].data();
        };
        for (int y = y0; y < y1; ++y) {
            const int64_t v = s.y + int64_t(s.stepY) * (y - box.y0);
            uint32_t wb = uint32_t(v >> 9) & 127;
            const int top = int(std::clamp<int64_t>(v >> 16, 0, sourceHeight - 1));
            const int bottom = int(std::clamp<int64_t>((v >> 16) + 1, 0, sourceHeight - 1));
            if (top == bottom) wb = 0;  // one row either way: its value whole
            const uint16_t* topRow = scaledRow(top, wb ? bottom : top);
            const uint16_t* bottomRow = wb ? scaledRow(bottom, top) : topRow;
            kernels.blendRows(topRow, bottomRow, 128 - wb, wb,
                              target.pixels + size_t(y) * target.width + x0, count, op, opacity);
        }
    }
}

}  // namespace

namespace scaled {
Kernels portableKernels() { return {scaleRowPortable, blendRowsOneByOne}; }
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

bool blitScaledIsWide() { return hasAvx2(); }

void blitScaledBaseline(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                        int sourceHeight, const ScaledSampling& sampling, const ClipBox& box,
                        const ClipBox* clips, size_t clipCount, ScaledOp op, uint32_t opacity) {
    blitWith(scaled::portableKernels(), target, source, sourceWidth, sourceHeight, sampling, box,
             clips, clipCount, op, opacity);
}

void blitScaled(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                int sourceHeight, const ScaledSampling& sampling, const ClipBox& box,
                const ClipBox* clips, size_t clipCount, ScaledOp op, uint32_t opacity) {
    blitWith(hasAvx2() ? scaled::avx2Kernels() : scaled::portableKernels(), target, source,
             sourceWidth, sourceHeight, sampling, box, clips, clipCount, op, opacity);
}

}  // namespace engine
