// Turned, filtered draws of small pictures at 1024 x 768 on one core, as the two busiest screens
// draw them: the bus's twenty smoke puffs (240 x 160 frames shrunk to 0.3, turned by up to 20
// degrees, drawn over) and a celebration's 148 stars (64 x 64, shrunk to a fifth or so, turned any
// way, tinted and added). Each row gives the cost per pixel of the pictures drawn and, beside it, a
// memcpy of one frame, the floor a frame is held against. The puffs are drawn from one frame or
// from twenty (the animation), which tells what fetching texels from outside the core's caches
// adds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "engine/render/AffineBlit.h"

using namespace engine;

namespace {

constexpr int kW = 1024, kH = 768;
constexpr uint32_t kBackground = 0xff336699;

// Translucent and varied, so no texel is clear and no two neighbours repeat.
std::vector<uint32_t> picture(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(size_t(w) * h);
    for (uint32_t& p : px) {
        const uint32_t a = 110 + rng() % 146, c = rng() % (a + 1);
        p = a << 24 | c << 16 | (c / 2) << 8 | c / 3;
    }
    return px;
}

struct Draw {
    AffineTransform toTexel;
    ClipBox box;
    Color3B tint;
    int picture;
};

// A w x h picture shrunk by `scale`, turned by `degrees` and centred on (cx, cy).
Draw placed(int w, int h, double scale, double degrees, double cx, double cy, int which,
            Color3B tint = Color3B::white()) {
    const AffineTransform toSurface =
        AffineTransform::translation(-w / 2.f, -h / 2.f)
            .then(AffineTransform::scaling(float(scale), float(scale)))
            .then(AffineTransform::rotationClockwise(float(degrees)))
            .then(AffineTransform::translation(float(cx), float(cy)));
    const int half = int(std::ceil(std::hypot(w, h) * scale / 2)) + 1;
    return {toSurface.inverted(),
            {int(cx) - half, int(cy) - half, int(cx) + half, int(cy) + half},
            tint,
            which};
}

void drawAll(benchmark::State& state, const std::vector<std::vector<uint32_t>>& pictures, int w,
             int h, const std::vector<Draw>& draws, BlitOp op, uint32_t opacity,
             double picturePixels) {
    std::vector<uint32_t> target(size_t(kW) * kH, kBackground);
    const PixelBuffer buffer{target.data(), kW, kH};
    const auto drawOnce = [&] {
        for (const Draw& d : draws)
            blitAffine(buffer, pictures[size_t(d.picture)].data(), w, h, d.toTexel, d.box, d.box,
                       op, opacity, d.tint, {uint64_t(d.picture) + 1, 1, 0});
    };
    drawOnce();
    if (std::all_of(target.begin(), target.end(), [](uint32_t p) { return p == kBackground; }))
        return bench::fail(state, "nothing was drawn");
    // the floor, timed in the same run
    std::vector<uint32_t> from(target.size(), 0x80402010u), to(target.size());
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    double drawSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        drawOnce();
        benchmark::DoNotOptimize(target.data());
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), to.size() * 4);
        benchmark::DoNotOptimize(to.data());
        const auto t2 = Clock::now();
        drawSeconds += seconds(t1 - t0), copySeconds += seconds(t2 - t1);
        state.SetIterationTime(seconds(t1 - t0));
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ns/px"] = 1e9 * drawSeconds / (picturePixels * n);
    state.counters["memcpy_us"] = 1e6 * copySeconds / n;
    state.counters["drawn/memcpy"] = drawSeconds / copySeconds;
}

// args: frames of the animation drawn, scale in hundredths
void Puffs(benchmark::State& state) {
    const int frames = int(state.range(0));
    const double scale = double(state.range(1)) / 100;
    constexpr int w = 240, h = 160, kPuffs = 20;
    std::vector<std::vector<uint32_t>> pictures;
    for (int k = 0; k < frames; ++k) pictures.push_back(picture(w, h, uint32_t(k) + 1));
    std::vector<Draw> draws;
    for (int n = 0; n < kPuffs; ++n)  // leaning back and forth, side by side
        draws.push_back(
            placed(w, h, scale, (n % 2 ? -1 : 1) * (1 + n), 100 + 40 * n, 300, n % frames));
    drawAll(state, pictures, w, h, draws, BlitOp::Over, 256, kPuffs * w * h * scale * scale);
}
BENCHMARK(Puffs)->Args({1, 30})->Args({20, 30})->Args({20, 100})->UseManualTime()->Unit(
    benchmark::kMicrosecond);

void Stars(benchmark::State& state) {
    constexpr int w = 64, h = 64, kStars = 148;
    const std::vector<std::vector<uint32_t>> pictures{picture(w, h, 7)};
    std::mt19937 rng(5);
    std::vector<Draw> draws;
    double pixels = 0;
    for (int n = 0; n < kStars; ++n) {
        const double scale = (14 + rng() % 12) / 64.0;
        const double degrees = rng() % 360, cx = 100 + rng() % 800, cy = 100 + rng() % 500;
        const Color3B tint{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        draws.push_back(placed(w, h, scale, degrees, cx, cy, 0, tint));
        pixels += w * h * scale * scale;
    }
    drawAll(state, pictures, w, h, draws, BlitOp::Add, 200, pixels);
}
BENCHMARK(Stars)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runAll(argc, argv); }
