#pragma once
// A clean director with a 1024 x 768 design canvas and an empty running scene.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace engine::test {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setMinimumLogLevel(LogLevel::Error);
        Director& d = director();
        d.reset();
        d.setSurfaceSize({1024, 768});
        d.setDesignResolution({1024, 768});
        scene = Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override { director().reset(); }

    static Director& director() { return Director::instance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame(1.0 / 60);
    }
    // A touch at a point of the design canvas (origin bottom left).
    static void touch(TouchPhase phase, Vec2 world, int id = 0) {
        director().touches(phase, {{id, director().worldToView(world)}});
    }
    static void tap(Vec2 world, int id = 0) {
        touch(TouchPhase::Began, world, id);
        touch(TouchPhase::Ended, world, id);
    }

    Scene* scene = nullptr;
};

}  // namespace engine::test
