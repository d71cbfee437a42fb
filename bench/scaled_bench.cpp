// A full-window picture zoomed in, as the playground's pan and zoom shows it, at 1024 x 768 on
// one core: drawn by the painter (its own scaler), by pixman's bilinear filter with padded edges
// (the yardstick it must match), and a memcpy of one frame (the floor). Opaque pictures replace
// what is under them; soft ones are drawn over it.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "engine/base/Ref.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/ScaledBlit.h"
#include "engine/texture/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 1024, kH = 768;

// Opaque, or like a screen's full-window overlay: empty sky above a wavy line, a soft band on it,
// solid ground below.
Texture* picture(bool opaque) {
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float d = kH * 0.5f + 40 * std::sin(x * 0.01f) - y;  // above the line: > 0
            const uint32_t a = opaque || d < 0 ? 255 : d > 24 ? 0 : uint32_t(255 * (24 - d) / 24);
            const uint32_t r = ((x + y) & 255) * a / 255, g = (y & 255) * a / 255;
            pixels[size_t(y) * kW + x] = a << 24 | r << 16 | g << 8 | (a / 2);
        }
    return Texture::create(kW, kH, std::move(pixels));
}

// The picture grown by `zoom` about the surface's centre.
TextureDraw zoomed(const Texture* texture, float zoom) {
    TextureDraw d;
    d.texture = texture;
    d.contentSize = texture->size();
    // content (y up) -> surface (y down), grown about the centre
    d.toSurface = AffineTransform{zoom, 0, 0, -zoom, kW / 2.f * (1 - zoom), kH / 2.f * (1 + zoom)};
    return d;
}

void painter(benchmark::State& state, bool opaque, float zoom) {
    RefPtr<Texture> texture(picture(opaque));
    std::vector<uint32_t> surface(size_t(kW) * kH, 0xff000000u);
    PixmanPainter p(surface.data(), kW, kH);
    const TextureDraw draw = zoomed(texture.get(), zoom);
    for (auto _ : state) {
        p.drawTexture(draw);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    state.counters["code"] = double(widestScaledCode());  // 0 portable, 1 AVX2, 2 AVX-512
}

void pixman(benchmark::State& state, bool opaque, float zoom) {
    RefPtr<Texture> texture(picture(opaque));
    std::vector<uint32_t> surface(size_t(kW) * kH, 0xff000000u);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, surface.data(), kW * 4);
    pixman_image_t* src = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, kW, kH, const_cast<uint32_t*>(texture->pixels()), kW * 4);
    pixman_transform_t m;
    pixman_transform_init_identity(&m);
    // the picture's box on the surface, and surface -> texel from its corner, as the painter has
    const float left = kW / 2.f * (1 - zoom), top = kH / 2.f * (1 - zoom);
    const int x0 = std::max(0, int(left)), y0 = std::max(0, int(top));
    const int x1 = std::min(kW, int(kW - left)), y1 = std::min(kH, int(kH - top));
    m.matrix[0][0] = m.matrix[1][1] = pixman_double_to_fixed(1 / zoom);
    m.matrix[0][2] = pixman_double_to_fixed((x0 - left) / zoom);
    m.matrix[1][2] = pixman_double_to_fixed((y0 - top) / zoom);
    pixman_image_set_transform(src, &m);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src, nullptr, dst, 0, 0,
                                 0, 0, x0, y0, x1 - x0, y1 - y0);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

// The same through each code the processor runs (the painter takes the widest).
void code(benchmark::State& state, ScaledCode code, float zoom) {
    if (!scaledCodeRuns(code)) return state.SkipWithError("this processor lacks that code");
    RefPtr<Texture> texture(picture(true));
    std::vector<uint32_t> surface(size_t(kW) * kH, 0xff000000u);
    const float left = kW / 2.f * (1 - zoom), top = kH / 2.f * (1 - zoom);
    const ClipBox box{std::max(0, int(left)), std::max(0, int(top)), std::min(kW, int(kW - left)),
                      std::min(kH, int(kH - top))};
    const AffineTransform cornerToTexel{
        1 / zoom, 0, 0, 1 / zoom, (box.x0 - left) / zoom, (box.y0 - top) / zoom};
    const auto sampling = scaledSampling(cornerToTexel, box.x1 - box.x0, box.y1 - box.y0);
    if (!sampling) return state.SkipWithError("not a plain scale");
    for (auto _ : state) {
        blitScaledWith(code, {surface.data(), kW, kH}, texture->pixels(), kW, kH, *sampling, box,
                       &box, 1, ScaledOp::Replace);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}

void BM_Memcpy_OneFrame(benchmark::State& state) { bench::copyFrames(state, kW, kH); }

}  // namespace

BENCHMARK_CAPTURE(painter, Opaque_Zoom2, true, 2.f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pixman, Opaque_Zoom2, true, 2.f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(painter, Opaque_Zoom1_37, true, 1.37f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pixman, Opaque_Zoom1_37, true, 1.37f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(painter, Soft_Zoom2, false, 2.f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pixman, Soft_Zoom2, false, 2.f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(painter, Opaque_Shrunk0_7, true, 0.7f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pixman, Opaque_Shrunk0_7, true, 0.7f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(code, Portable_Opaque_Zoom2, ScaledCode::Portable, 2.f)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(code, Avx2_Opaque_Zoom2, ScaledCode::Avx2, 2.f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(code, Avx512_Opaque_Zoom2, ScaledCode::Avx512, 2.f)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy_OneFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
