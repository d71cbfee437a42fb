// The mixer called as the device callback would call it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "desktop/SoundMixer.h"

namespace desktop {
namespace {

using engine::EffectRequest;

// Short sounds with known samples go in through play, frames are pulled out with mix, and the
// samples and the voice count show what the mixer did. The sounds are interleaved stereo, either a
// constant level or a ramp whose value gives away the playback position. Playback carries over
// from one mix call to the next, so the order and length of the calls decide which frame of a
// sound an assertion sees.
std::shared_ptr<const Pcm> constant(size_t frames, float left, float right) {
    auto pcm = std::make_shared<Pcm>();
    for (size_t i = 0; i < frames; ++i) pcm->samples.insert(pcm->samples.end(), {left, right});
    return pcm;
}

// Frame i holds i / 1000 on both sides, so the output shows where playback is.
std::shared_ptr<const Pcm> ramp(size_t frames) {
    auto pcm = std::make_shared<Pcm>();
    for (size_t i = 0; i < frames; ++i) {
        const float v = static_cast<float>(i) / 1000;
        pcm->samples.insert(pcm->samples.end(), {v, v});
    }
    return pcm;
}

// The result holds two floats per frame: frame i has its left sample at 2 * i and its right one at
// 2 * i + 1.
std::vector<float> mix(SoundMixer& m, size_t frames) {
    std::vector<float> out(frames * 2, 99.0f);  // the mixer overwrites, never adds to, old data
    m.mix(out.data(), frames);
    return out;
}

EffectRequest once() { return {}; }
EffectRequest looped() {
    EffectRequest r;
    r.loop = true;
    return r;
}

TEST(SoundMixer, AnEffectPlayedOnceEndsAndIsDropped) {
    SoundMixer m;
    m.play(constant(100, 0.5f, 0.25f), once());
    // The two calls run left to right, so the second starts at frame 60 of the sound. Its frames 0
    // to 39 are the remaining 40 of the 100, and frames 40 to 59 must be silence.
    auto first = mix(m, 60), second = mix(m, 60);
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_FLOAT_EQ(first[2 * i], 0.5f);
        EXPECT_FLOAT_EQ(first[2 * i + 1], 0.25f);
    }
    EXPECT_FLOAT_EQ(second[2 * 39], 0.5f);
    EXPECT_FLOAT_EQ(second[2 * 40], 0.0f);
    EXPECT_FLOAT_EQ(second[2 * 59 + 1], 0.0f);
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(SoundMixer, ALoopedEffectWrapsAroundAndKeepsPlaying) {
    SoundMixer m;
    m.play(ramp(100), looped());
    auto out = mix(m, 250);
    // The indices sit on both sides of the first wrap and at the end: output frame 100 is sound
    // frame 0 again, and frame 249 is sound frame 49, so 0.049.
    for (size_t i : {0u, 99u, 100u, 101u, 249u})
        EXPECT_NEAR(out[2 * i], static_cast<float>(i % 100) / 1000, 1e-6) << "frame " << i;
    EXPECT_EQ(m.voiceCount(), 1u);
}

struct LevelCase {
    float gain, pan, effectsVolume;
};

TEST(SoundMixer, GainPanAndEffectsVolumeScaleEachSide) {
    const LevelCase cases[] = {
        {1, 0, 1}, {0.5f, 0, 1}, {1, 0, 0.5f},        {1, -1, 1},
        {1, 1, 1}, {1, 0.5f, 1}, {0.8f, -0.3f, 0.6f},
    };
    for (const auto& c : cases) {
        SoundMixer m;
        m.setEffectsVolume(c.effectsVolume);
        EffectRequest r;
        r.gain = c.gain;
        r.pan = c.pan;
        m.play(constant(10, 0.5f, 0.5f), r);
        auto out = mix(m, 4);
        // Pan -1 to 1 becomes an angle from 0 to a quarter turn. At the centre cosine and sine are
        // both 1 / sqrt2, which the sqrt2 in the scale cancels. At pan -1 the angle is 0, so a 0.5
        // sample gives about 0.707 on the left and 0 on the right.
        const double t = (c.pan + 1) * std::numbers::pi / 4;
        const double scale = 0.5 * c.gain * c.effectsVolume * std::numbers::sqrt2;
        EXPECT_NEAR(out[0], scale * std::cos(t), 1e-5) << c.gain << " " << c.pan;
        EXPECT_NEAR(out[1], scale * std::sin(t), 1e-5) << c.gain << " " << c.pan;
        // Equal power: the two sides together carry the same power at every pan.
        const double power = out[0] * out[0] + out[1] * out[1];
        // For gain 0.8 and effects volume 0.6 each side would be 0.24 at the centre, so the power
        // is 2 * 0.24 * 0.24 = 0.1152, also at pan -0.3.
        EXPECT_NEAR(power, 2 * std::pow(0.5 * c.gain * c.effectsVolume, 2), 1e-5);
    }
}

TEST(SoundMixer, CentrePanAtFullGainPlaysTheSoundUnchanged) {
    SoundMixer m;
    m.play(constant(10, 0.3f, -0.2f), once());
    auto out = mix(m, 1);
    EXPECT_NEAR(out[0], 0.3f, 1e-6);
    EXPECT_NEAR(out[1], -0.2f, 1e-6);
}

TEST(SoundMixer, PitchChangesThePlaybackRate) {
    SoundMixer m;
    EffectRequest up;
    up.pitch = 2;
    m.play(ramp(100), up);
    auto fast = mix(m, 60);
    EXPECT_NEAR(fast[2 * 10], 0.020f, 1e-6);  // frame 20 of the sound
    EXPECT_FLOAT_EQ(fast[2 * 50], 0.0f);      // done after 50 output frames
    EXPECT_EQ(m.voiceCount(), 0u);

    // The first effect has ended, so the same mixer now plays this one alone. At half speed output
    // frame 3 is position 1.5, and the expected 0.0015 needs interpolation between 0.001 and
    // 0.002; picking the nearest frame would fail.
    EffectRequest down;
    down.pitch = 0.5f;
    m.play(ramp(100), down);
    auto slow = mix(m, 4);
    EXPECT_NEAR(slow[2 * 3], 0.0015f, 1e-6);  // halfway between frames 1 and 2
}

TEST(SoundMixer, APitchThatCannotAdvancePlaysAsRecorded) {
    // A step of zero would stay on one frame for good, a negative one would run backwards, and NaN
    // fails every ordered comparison. All three must fall back to normal speed: frame 5 reads
    // 0.005, and 12 output frames outlast the 10 of the ramp, so the voice is dropped.
    for (float pitch : {0.0f, -1.0f, std::nanf("")}) {
        SoundMixer m;
        EffectRequest r;
        r.pitch = pitch;
        m.play(ramp(10), r);
        auto out = mix(m, 12);
        EXPECT_NEAR(out[2 * 5], 0.005f, 1e-6) << pitch;
        EXPECT_EQ(m.voiceCount(), 0u) << pitch;
    }
}

TEST(SoundMixer, StopAllSilencesEveryEffect) {
    SoundMixer m;
    m.play(constant(100, 0.5f, 0.5f), looped());
    m.play(constant(100, 0.1f, 0.1f), once());
    m.stopAll();
    EXPECT_EQ(m.voiceCount(), 0u);
    // The looped effect would never end by itself and the other has 100 frames left, so silence
    // here can come only from stopAll.
    for (float v : mix(m, 10)) EXPECT_EQ(v, 0.0f);
}

TEST(SoundMixer, PauseHoldsPlayingEffectsAndResumeGoesOnWhereTheyStood) {
    SoundMixer m;
    m.play(ramp(100), once());
    mix(m, 10);
    m.pauseAll();
    // These ten frames must not advance the held ramp: after the resume it goes on at frame 10,
    // not 20.
    for (float v : mix(m, 10)) EXPECT_EQ(v, 0.0f);
    // An effect started while paused plays.
    m.play(constant(5, 0.25f, 0.25f), once());
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.25f);
    // Resuming must not disturb the effect started during the pause. It has used one of its five
    // frames and is still heard beside the ramp.
    m.resumeAll();
    auto out = mix(m, 1);
    EXPECT_NEAR(out[0], 0.010f + 0.25f, 1e-6);  // frame 10 of the ramp plus the second effect
}

TEST(SoundMixer, TheMixIsClipped) {
    SoundMixer m;
    m.play(constant(10, 0.8f, -0.8f), once());
    m.play(constant(10, 0.8f, -0.8f), once());
    auto out = mix(m, 1);
    // The sums are 1.6 and -1.6. Clipping gives the limits themselves, so exact comparison works.
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
}

TEST(SoundMixer, ASilentSoundGetsAnIdButNoVoice) {
    SoundMixer m;
    // A null sound and one without samples still use up an id, so ids keep rising in call order,
    // but only the third call takes up a voice.
    const int a = m.play(nullptr, once());
    const int b = m.play(std::make_shared<Pcm>(), once());
    const int c = m.play(constant(10, 0.1f, 0.1f), once());
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(m.voiceCount(), 1u);
}

TEST(SoundMixer, TooManyVoicesDropTheOldest) {
    SoundMixer m;
    m.play(constant(10, 0.5f, 0.5f), looped());  // the oldest, to be dropped
    // Counting starts at 1 because the audible loop already holds a voice. These silent loops fill
    // the rest exactly, so the next play is the first to exceed the limit.
    for (size_t i = 1; i < SoundMixer::kMaxVoices; ++i) m.play(constant(10, 0, 0), looped());
    m.play(constant(10, 0.125f, 0.125f), looped());
    EXPECT_EQ(m.voiceCount(), SoundMixer::kMaxVoices);
    // Had the oldest voice survived, the sum would be 0.5 + 0.125 = 0.625.
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.125f);
}

}  // namespace
}  // namespace desktop
