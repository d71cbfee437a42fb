// Engine core hot paths: the per-frame action tick and touch dispatch.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Listeners.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Measures the engine's frame step and its touch dispatch with many sprites or listeners in the
// scene. Every benchmark starts from this function, which resets the shared director, makes
// surface and design the same size, and steps one frame before anything is added. Each then fills
// the scene outside its timed loop, and resets the director when done. The library may call a
// benchmark several times with growing iteration counts, so the scene is rebuilt on each call.
Scene* freshScene() {
    setMinimumLogLevel(LogLevel::Error);
    Director& d = Director::instance();
    d.reset();
    d.setSurfaceSize({1024, 768});
    d.setDesignResolution({1024, 768});
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    d.stepFrame(1.0 / 60);
    return scene;
}

// One frame (timers, actions, pool) with 10,000 sprites each running a sequence.
void BM_FrameWith10000SequencedSprites(benchmark::State& state) {
    Scene* scene = freshScene();
    for (int i = 0; i < 10000; ++i) {
        Sprite* s = Sprite::create();
        s->setPosition(float(i % 1024), float(i % 768));
        scene->addChild(s);
        // One round lasts 0.5 + 0.1 + 0.3 + 0.2 + 0.4 = 1.5 s, or 90 frames. All sprites start
        // together, so a given frame runs much the same kind of action for all of them, and an
        // average over few frames covers only part of the round.
        s->runAction(act::repeatForever(act::sequence(
            {act::moveTo(0.5f, {float(i % 500), 300}), act::delay(0.1f), act::scaleTo(0.3f, 2),
             act::fadeTo(0.2f, 128), act::moveTo(0.4f, {10, float(i % 700)})})));
    }
    Director& d = Director::instance();
    for (auto _ : state) d.stepFrame(1.0 / 60);
    // An item is one sprite in one frame.
    state.SetItemsProcessed(state.iterations() * 10000);
    d.reset();
}
BENCHMARK(BM_FrameWith10000SequencedSprites)->Unit(benchmark::kMicrosecond);

// One touch (began and ended) asked of 200 scene-graph listeners, none of which claims it.
void BM_TouchThrough200Listeners(benchmark::State& state) {
    Scene* scene = freshScene();
    int asked = 0;
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::create();
        // Seven z orders for 200 sprites, so 28 or 29 share each.
        scene->addChild(s, i % 7);
        SingleTouchListener* l = SingleTouchListener::create();
        l->began = [&asked](Touch*, Event*) {
            ++asked;
            return false;
        };
        Director::instance().events().addWithSceneGraphPriority(l, s);
    }
    Director& d = Director::instance();
    const std::vector<TouchPoint> point{{0, {100, 100}}};
    for (auto _ : state) {
        d.touches(TouchPhase::Began, point);
        d.touches(TouchPhase::Ended, point);
    }
    // Only `began` counts, so ten iterations must give 2000.
    if (asked != int(state.iterations()) * 200) state.SkipWithError("not every listener was asked");
    d.reset();
}
BENCHMARK(BM_TouchThrough200Listeners)->Unit(benchmark::kMicrosecond);

// The same touch claimed by the bottom listener: moved and ended go only to it.
void BM_ClaimedDragThrough200Listeners(benchmark::State& state) {
    Scene* scene = freshScene();
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::create();
        scene->addChild(s, i);
        SingleTouchListener* l = SingleTouchListener::create();
        // Every other listener refuses, so the search reaches sprite 0. It happens once, before
        // the loop, which leaves only moves to be timed.
        l->began = [i](Touch*, Event*) { return i == 0; };
        l->moved = [](Touch* t, Event*) { benchmark::DoNotOptimize(t->location()); };
        Director::instance().events().addWithSceneGraphPriority(l, s);
    }
    Director& d = Director::instance();
    d.touches(TouchPhase::Began, {{0, {100, 100}}});
    float x = 100;
    for (auto _ : state) {
        // x runs up to 901 and then returns to 100, so every move brings a new position.
        x = x > 900 ? 100 : x + 1;
        d.touches(TouchPhase::Moved, {{0, {x, 100}}});
    }
    d.reset();
}
BENCHMARK(BM_ClaimedDragThrough200Listeners)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
