/*
 * Gives a test a running scene in which every position, z order and visibility is known. SetUp
 * first writes the images and points the asset root at them, because the sprites are created from
 * those names, then resets the director, builds the tree and steps one frame. TestScreen is the
 * layer that holds the nodes and can also be used without the fixture, on a scene of a test's own.
 * TearDown resets the director before it deletes the images, so the raw node pointers are for use
 * in the test body only.
 */
#pragma once
// A small hand-built scene on a clean director: a screen layer with one state number, two
// sprites of the same image (one parked outside the window), a sprite under a hidden parent and
// a label. The images are written into a temporary asset folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/assets/AssetSource.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/ImageDecoder.h"

class TestScreen : public engine::Layer {
  public:
    static TestScreen* create() { return engine::makeAutoreleased<TestScreen>(); }
    const char* screenClass() const override { return "TestScreen"; }
    std::vector<StateNumber> stateNumbers() const override {
        // Hands out the addresses of the fields, so a reader sees their present values, but must
        // not keep the pointers longer than the screen lives.
        return {{"dayState", &dayState}, {"taskCount", &taskCount}};
    }
    int dayState = 1;
    int taskCount = 0;
};

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setMinimumLogLevel(engine::LogLevel::Error);
        dir_ =
            std::filesystem::temp_directory_path() / ("driver_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        writeImage("box.png", 100, 50);
        writeImage("hidden.png", 10, 10);
        engine::setAssetRoot(dir_);
        auto& d = engine::Director::instance();
        d.reset();
        // Surface and design canvas have the same size, so no scale factor enters the coordinates
        // a test expects.
        d.setSurfaceSize({1024, 768});
        d.setDesignResolution({1024, 768});

        engine::Scene* scene = engine::Scene::create();
        screen = TestScreen::create();
        scene->addChild(screen);
        onScreen = engine::Sprite::create("box.png");
        onScreen->setPosition(100, 100);
        screen->addChild(onScreen, 2);
        // Shares its image with onScreen, so the image name alone does not tell the two apart. At
        // 100 x 50 it lies wholly outside the 1024 x 768 canvas.
        parked = engine::Sprite::create("box.png");
        parked->setPosition(2000, 2000);
        screen->addChild(parked, 3);
        engine::Node* hiddenParent = engine::Node::create();
        // Only the parent is hidden; the child's own flag is left alone, so code that looks at the
        // child by itself would take it for visible.
        hiddenParent->setVisible(false);
        screen->addChild(hiddenParent, 1);
        hiddenChild = engine::Sprite::create("hidden.png");
        hiddenChild->setPosition(500, 500);
        hiddenParent->addChild(hiddenChild);
        label = engine::Label::create("Hello", "DejaVu Sans", 20);
        label->setPosition(512, 700);
        // Added last but with the lowest z order: the children go in as 2, 3, 1, -1, so adding
        // order and z order differ.
        screen->addChild(label, -1);
        d.runWithScene(scene);
        d.stepFrame(1.0 / 60);
    }

    void TearDown() override {
        engine::Director::instance().reset();
        // An empty sink replaces whatever a test installed, so that a callback holding that test's
        // locals is not called later.
        engine::setTraceSink({});
        std::filesystem::remove_all(dir_);
        // The level outlives the fixture, so the one raised in SetUp has to be put back for the
        // tests that follow.
        engine::setMinimumLogLevel(engine::LogLevel::Info);
    }

    void writeImage(const std::string& name, int w, int h) {
        std::vector<uint32_t> pixels(size_t(w) * h, 0xff3366ccu);
        ASSERT_TRUE(engine::writePng((dir_ / name).string(), w, h, pixels.data()));
    }

    std::filesystem::path dir_;
    TestScreen* screen = nullptr;
    engine::Sprite* onScreen = nullptr;
    engine::Sprite* parked = nullptr;
    engine::Sprite* hiddenChild = nullptr;
    engine::Label* label = nullptr;
};
