// A cut-out picture drawn at its own size, as a screen's bus, children and wheels are, at
// 1024 x 768 on one core: through each code blitPlain runs (the painter takes the widest when it
// has AVX2), by pixman's unscaled composite (the yardstick it must match), and a memcpy of one
// frame (the floor). Drawn "over", at full opacity and at 0.6 (pixman's solid mask).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "engine/render/PlainBlit.h"

using namespace engine;

namespace {

constexpr int kW = 1024, kH = 768;

// Clear around a blob, its body opaque, its rim soft over a few pixels.
std::vector<uint32_t> cutOut() {
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float dx = (x - kW / 2.f) / (kW * 0.4f), dy = (y - kH / 2.f) / (kH * 0.35f);
            const float d = (1 - std::sqrt(dx * dx + dy * dy)) * 120 + 2 * std::sin(x * 0.3f);
            const uint32_t a = d <= 0 ? 0 : d >= 4 ? 255 : uint32_t(d * 63.75f);
            const uint32_t r = ((x + y) & 255) * a / 255, g = (y & 255) * a / 255;
            pixels[size_t(y) * kW + x] = a << 24 | r << 16 | g << 8 | (a / 2);
        }
    return pixels;
}

std::vector<uint32_t> sky() { return std::vector<uint32_t>(size_t(kW) * kH, 0xff4080c0u); }

void code(benchmark::State& state, ScaledCode code, uint32_t opacity) {
    if (!scaledCodeRuns(code)) return state.SkipWithError("this processor lacks that code");
    const std::vector<uint32_t> picture = cutOut();
    std::vector<uint32_t> surface = sky();
    const ClipBox box{0, 0, kW, kH};
    for (auto _ : state) {
        blitPlainWith(code, {surface.data(), kW, kH}, picture.data(), kW, kH, 0, 0, box, &box, 1,
                      ScaledOp::Over, opacity);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}

void pixman(benchmark::State& state, uint32_t opacity) {
    std::vector<uint32_t> picture = cutOut();
    std::vector<uint32_t> surface = sky();
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, surface.data(), kW * 4);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, picture.data(), kW * 4);
    const pixman_color_t alpha{0, 0, 0, uint16_t(opacity * 257)};
    pixman_image_t* mask = opacity < 255 ? pixman_image_create_solid_fill(&alpha) : nullptr;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void BM_Memcpy_OneFrame(benchmark::State& state) { bench::copyFrames(state, kW, kH); }

}  // namespace

BENCHMARK_CAPTURE(pixman, Over, 255u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(code, Portable_Over, ScaledCode::Portable, 255u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(code, Avx2_Over, ScaledCode::Avx2, 255u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(code, Avx512_Over, ScaledCode::Avx512, 255u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pixman, Over_Opacity0_6, 153u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(code, Portable_Over_Opacity0_6, ScaledCode::Portable, 153u)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(code, Avx2_Over_Opacity0_6, ScaledCode::Avx2, 153u)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(code, Avx512_Over_Opacity0_6, ScaledCode::Avx512, 153u)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy_OneFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
