// Compositor speed at 1024 x 768 on one core: a frame of six full-window layers and 40
// sprites (beside the time to memcpy six frames, the memory-bound floor), and stamping into a
// render texture as the drawing board does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/render/Compositor.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/TreeDrawing.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kW = 1024, kH = 768;

uint32_t premultiply(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

// Layer 0 is an opaque background; the others are scenery with opaque parts, soft edges and
// empty sky, like the screens' full-window overlays.
Texture* layerTexture(int layer) {
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t a = 255;
            if (layer > 0) {
                const float wave = kH * (0.3f + 0.1f * layer) + 40 * std::sin(x * 0.01f + layer);
                const float d = wave - y;  // above the wave: empty; a soft band on the edge
                a = d > 24 ? 0 : d < 0 ? 255 : uint32_t(255 * (24 - d) / 24);
            }
            pixels[size_t(y) * kW + x] = premultiply(a, (x + layer * 40) & 255, y & 255, 128);
        }
    return Texture::create(kW, kH, std::move(pixels));
}

// A round sprite with a soft rim.
Texture* roundTexture(int n) {
    std::vector<uint32_t> pixels(size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f) / (n / 2.f);
            const uint32_t a = uint32_t(255 * std::clamp((1 - d) * 8, 0.f, 1.f));
            pixels[size_t(y) * n + x] = premultiply(a, 230, 120, 40);
        }
    return Texture::create(n, n, std::move(pixels));
}

Node* frameTree(bool turned) {
    Node* root = Node::create();
    for (int layer = 0; layer < 6; ++layer) {
        Sprite* s = Sprite::createWithTexture(layerTexture(layer));
        s->setPosition(kW / 2.f, kH / 2.f);
        root->addChild(s, layer);
    }
    Texture* round = roundTexture(200);
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::createWithTexture(round);
        s->setPosition(float(100 + (i % 8) * 115), float(100 + (i / 8) * 140));
        if (turned) {
            s->setRotation(float(i * 9));
            s->setScale(0.8f + 0.01f * i);
        }
        root->addChild(s, 10);
    }
    return root;
}

void frame(benchmark::State& state, bool turned) {
    RefPtr<Node> root(frameTree(turned));
    AutoreleasePool::drain();
    Surface surface{kW, kH, engine::Pixels(size_t(kW) * kH)};
    Compositor compositor;
    const AffineTransform design = exactFit({kW, kH}, {kW, kH});
    for (auto _ : state) {
        // what renderFrame does for a running scene: clear, then the tree
        std::fill(surface.pixels.begin(), surface.pixels.end(), 0xff000000u);
        compositor.renderNode(root.get(), surface, design);
        benchmark::DoNotOptimize(surface.pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_Frame_SixLayersFortySprites(benchmark::State& state) { frame(state, false); }
void BM_Frame_SixLayersFortyTurnedSprites(benchmark::State& state) { frame(state, true); }

void BM_Memcpy_SixFrames(benchmark::State& state) { bench::copyFrames(state, kW, kH, 6); }

// One stamp as the drawing board makes it: a fresh sprite with the brush's texture, scale,
// colour and blending, turned at random, drawn into the canvas at once.
void stamps(benchmark::State& state, BlendFunc blend) {
    RefPtr<RenderTexture> canvas(RenderTexture::create(kW, kH));
    RefPtr<Texture> brush(roundTexture(16));
    AutoreleasePool::drain();
    canvas->clear({0, 0, 0, 1});
    seedRandom(1);
    float x = 100, y = 100;
    int made = 0;
    canvas->begin();
    for (auto _ : state) {
        Sprite* stamp = Sprite::createWithTexture(brush.get());
        stamp->setColor({255, 0, 0});
        stamp->setBlendFunc(blend);
        stamp->setPosition(x, y + 70);
        stamp->setRotation(float(randomInt(0, 359)));
        canvas->drawInto(stamp);
        x = x > 900 ? 100 : x + 1;
        y = y > 600 ? 100 : y + 0.5f;
        if (++made % 1000 == 0) AutoreleasePool::drain();
    }
    canvas->end();
    AutoreleasePool::drain();
    state.SetItemsProcessed(state.iterations());
}

void BM_Stamps_Rotated16_Drawing(benchmark::State& state) { stamps(state, BlendFunc::normal()); }
void BM_Stamps_Rotated16_Eraser(benchmark::State& state) { stamps(state, BlendFunc::eraser()); }

}  // namespace

BENCHMARK(BM_Frame_SixLayersFortySprites)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame_SixLayersFortyTurnedSprites)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Memcpy_SixFrames)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Stamps_Rotated16_Drawing)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Stamps_Rotated16_Eraser)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
