#pragma once
// A headless director for screen tests: a clean director with the 1024 x 768 canvas, the
// placeholder asset pack, a sound recorder and a trace recorder. Touches are given in design
// points (origin bottom left, y up), time in whole 1/60 s frames.
//
//   class BagViewTest : public ScreenFixture {};
//   TEST_F(BagViewTest, HomeButtonLeaves) {
//       auto* bag = show<BagView>();
//       advance(1.1);
//       tapNode(bag->homeButton);
//       advance(0.5);
//       EXPECT_EQ(sceneName(), "Level_Selection");
//   }
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/assets/AssetSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/core/Platform.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/Screens.h"

class ScreenFixture : public ::testing::Test {
  protected:
    struct Traced {
        std::string event;
        nlohmann::json fields;
    };

    void SetUp() override {
        auto& d = engine::Director::instance();
        d.reset();
        app::resetGlobals();
        screens::install();
        engine::resetMissingAssets();
        engine::setMinimumLogLevel(engine::LogLevel::Error);
        ASSERT_TRUE(std::filesystem::is_directory(MAPLEDAY_ASSETS_DIR))
            << "the placeholder asset pack is missing: " << MAPLEDAY_ASSETS_DIR;
        engine::setAssetRoot(MAPLEDAY_ASSETS_DIR);
        d.setSurfaceSize({1024, 768});
        d.setDesignResolution({1024, 768});
        auto recorder = std::make_unique<engine::RecordingAudio>();
        audio_ = recorder.get();
        d.audio().setBackend(std::move(recorder));
        engine::setTraceSink([this](std::string_view event, const nlohmann::json& fields) {
            traced_.push_back({std::string(event), fields});
        });
        engine::setUrlOpener({});
    }

    void TearDown() override {
        engine::Director::instance().reset();
        engine::setTraceSink({});
        app::resetGlobals();
        engine::setMinimumLogLevel(engine::LogLevel::Info);
    }

    // Shows a new scene of T and returns its layer. The first scene runs at once; a later one
    // replaces the running scene, which takes one frame.
    template <class T>
    T* show() {
        auto& d = engine::Director::instance();
        engine::Scene* scene = T::createScene();
        if (d.runningScene()) {
            d.replaceScene(scene);
            frames(1);
        } else {
            d.runWithScene(scene);
        }
        return dynamic_cast<T*>(scene->screenLayer());
    }

    // --- time ---------------------------------------------------------------------------------
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().stepFrame(1.0 / 60);
    }
    // Whole frames, rounded up.
    void advance(double seconds) {
        int n = 0;
        while (n / 60.0 < seconds - 1e-9) ++n;
        frames(n);
    }

    // --- input in design points, y up ----------------------------------------------------------
    void touch(engine::TouchPhase phase, float x, float y, int id = 0) {
        auto& d = engine::Director::instance();
        d.touches(phase, {{id, d.worldToView({x, y})}});
    }
    void down(float x, float y) { touch(engine::TouchPhase::Began, x, y); }
    void move(float x, float y) { touch(engine::TouchPhase::Moved, x, y); }
    void up(float x, float y) { touch(engine::TouchPhase::Ended, x, y); }
    // Down, one frame, up.
    void tap(float x, float y) {
        down(x, y);
        frames(1);
        up(x, y);
    }
    void tap(engine::Vec2 p) { tap(p.x, p.y); }
    // The centre of a node's bounding box in world coordinates.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = node->boundingBox();
        const engine::Node* parent = node->parent();
        return parent ? parent->toWorldSpace(box.center()) : box.center();
    }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }
    // Parked: its bounding box lies wholly outside the window, so it is neither seen nor hit.
    static bool offWindow(const engine::Node* node) {
        return !node->boundingBox().intersectsRect({0, 0, 1024, 768});
    }
    void backKey() { engine::Director::instance().keyReleased(6); }

    // --- what happened --------------------------------------------------------------------------
    // Forgets the sounds and traced events so far.
    void mark() {
        audio_->calls.clear();
        traced_.clear();
    }
    std::vector<std::string> played() const { return audio_->playedFiles(); }
    int playCount(const std::string& file) const {
        const auto files = played();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    bool playedFile(const std::string& file) const { return playCount(file) > 0; }
    // Audio operations other than plays, e.g. "stopAllEffects", "effectsVolume".
    std::vector<engine::RecordingAudio::Call> audioCalls(const std::string& op) const {
        std::vector<engine::RecordingAudio::Call> out;
        for (const auto& c : audio_->calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
    std::vector<Traced> events(const std::string& event) const {
        std::vector<Traced> out;
        for (const auto& t : traced_)
            if (t.event == event) out.push_back(t);
        return out;
    }
    // Host methods attempted, in order ("hideMore", "mainScreenFalse", ...).
    std::vector<std::string> hostCalls() const {
        std::vector<std::string> out;
        for (const auto& t : events("host")) out.push_back(t.fields.value("method", ""));
        return out;
    }
    // Exactly one scene replacement since the last mark, to `scene` with that transition
    // ("none", "fade", "round-fade") and duration in seconds.
    void expectOneReplacement(const std::string& scene, const std::string& transition = "none",
                              double duration = 0) const {
        const auto replaced = events("replace");
        ASSERT_EQ(replaced.size(), 1u) << "replacements since the last mark";
        EXPECT_EQ(replaced[0].fields.value("scene", ""), scene);
        EXPECT_EQ(replaced[0].fields.value("transition", ""), transition);
        EXPECT_NEAR(replaced[0].fields.value("duration", 0.0), duration, 1e-6);
    }
    int hostCount(const std::string& method) const {
        const auto calls = hostCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), method));
    }

    // --- the running screen ---------------------------------------------------------------------
    engine::Layer* screen() const {
        engine::Scene* scene = engine::Director::instance().runningScene();
        return scene ? scene->screenLayer() : nullptr;
    }
    std::string sceneName() const {
        engine::Layer* layer = screen();
        return layer ? layer->screenClass() : "";
    }
    // A state number of the running screen by its name; -1 when it has none of that name.
    int state(const std::string& name) const {
        if (engine::Layer* layer = screen())
            for (const auto& s : layer->stateNumbers())
                if (name == s.name) return *s.value;
        return -1;
    }

    engine::RecordingAudio* audio_ = nullptr;
    std::vector<Traced> traced_;
};
