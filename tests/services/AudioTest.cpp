/*
 * Checks that an audio object passes each call made here on to its backend and also reports it as
 * a trace event. Calls go into audio_, and the tests read the outcome from the recording backend,
 * the trace recorder and the volume getters. Backend calls pile up during a test, so loops clear
 * them before each case, and a trace recorder is set up before the calls it has to see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"

namespace {

using namespace engine;
using services_test::TraceRecorder;

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto recorder = std::make_unique<RecordingAudio>();
        // The raw pointer is taken before the move, because recorder gives up its object there. It
        // is valid only while audio_ keeps this backend.
        backend_ = recorder.get();
        audio_.setBackend(std::move(recorder));
    }
    Audio audio_;
    RecordingAudio* backend_ = nullptr;
};

TEST_F(AudioTest, VolumesAreClampedBeforeTheBackendAndTheTrace) {
    struct Case {
        float given, expected;
    };
    // NaN needs its own case: ordered comparisons with it are false, so a clamp built on them
    // alone can let it through. Here it has to become 0, just as -0.5 does, while 1.7 becomes 1.
    const Case cases[] = {{-0.5f, 0}, {0, 0},    {0.3f, 0.3f},
                          {1, 1},     {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TraceRecorder trace;
        backend_->calls.clear();
        audio_.setEffectsVolume(c.given);
        audio_.setMusicVolume(c.given);
        EXPECT_FLOAT_EQ(audio_.effectsVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio_.musicVolume(), c.expected);
        ASSERT_EQ(backend_->calls.size(), 2u);
        EXPECT_EQ(backend_->calls[0].op, "effectsVolume");
        EXPECT_FLOAT_EQ(backend_->calls[0].value, c.expected);
        EXPECT_EQ(backend_->calls[1].op, "musicVolume");
        EXPECT_FLOAT_EQ(backend_->calls[1].value, c.expected);
        const auto events = trace.named("audio");
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].fields["op"], "effectsVolume");
        EXPECT_FLOAT_EQ(events[0].fields["value"].get<float>(), c.expected);
        EXPECT_EQ(events[1].fields["op"], "musicVolume");
    }
}

TEST_F(AudioTest, PlayEffectTracesEveryFieldAndReturnsNewIds) {
    TraceRecorder trace;
    const int first = audio_.playEffect("Click.mp3", true, 1.5f, -0.25f, 0.5f);
    // Leaving the other arguments out checks their defaults, and an empty name must still be
    // forwarded and traced.
    const int second = audio_.playEffect("");
    EXPECT_NE(first, second);

    const auto sounds = trace.named("sound");
    ASSERT_EQ(sounds.size(), 2u);
    // Comparing whole objects also catches an extra field. These floats are exact in binary, so no
    // tolerance is needed.
    EXPECT_EQ(sounds[0].fields, nlohmann::json({{"file", "Click.mp3"},
                                                {"loop", true},
                                                {"pitch", 1.5f},
                                                {"pan", -0.25f},
                                                {"gain", 0.5f}}));
    EXPECT_EQ(sounds[1].fields,
              nlohmann::json(
                  {{"file", ""}, {"loop", false}, {"pitch", 1.0f}, {"pan", 0.0f}, {"gain", 1.0f}}));

    EXPECT_EQ(backend_->playedFiles(), (std::vector<std::string>{"Click.mp3", ""}));
    ASSERT_EQ(backend_->calls.size(), 2u);
    EXPECT_TRUE(backend_->calls[0].effect.loop);
    EXPECT_FLOAT_EQ(backend_->calls[0].effect.pitch, 1.5f);
    EXPECT_FLOAT_EQ(backend_->calls[0].effect.pan, -0.25f);
    EXPECT_FLOAT_EQ(backend_->calls[0].effect.gain, 0.5f);
}

TEST_F(AudioTest, OperationsReachTheBackendAndAreTracedWithoutValue) {
    using Op = void (Audio::*)();
    const std::pair<Op, const char*> ops[] = {
        {&Audio::stopAllEffects, "stopAllEffects"},
        {&Audio::pauseAllEffects, "pauseAllEffects"},
        {&Audio::resumeAllEffects, "resumeAllEffects"},
        {&Audio::pauseMusic, "pauseMusic"},
        {&Audio::resumeMusic, "resumeMusic"},
    };
    for (const auto& [op, name] : ops) {
        SCOPED_TRACE(name);
        TraceRecorder trace;
        backend_->calls.clear();
        (audio_.*op)();
        ASSERT_EQ(backend_->calls.size(), 1u);
        EXPECT_EQ(backend_->calls[0].op, name);
        const auto events = trace.named("audio");
        ASSERT_EQ(events.size(), 1u);
        // Equality with an object holding just op proves that no value field is sent.
        EXPECT_EQ(events[0].fields, nlohmann::json({{"op", name}}));
    }
}

}  // namespace
