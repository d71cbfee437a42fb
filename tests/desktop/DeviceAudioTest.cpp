// The device backend end to end, through SDL's "disk" driver, which writes the mixed output to
// a file instead of a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "SoundFixtures.h"
#include "TempFolder.h"
#include "desktop/DeviceAudio.h"
#include "engine/assets/AssetSource.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// Plays effects through a real DeviceAudio and checks the raw float samples that SDL writes to a
// file in a temporary folder. The fixture makes that folder both the asset root and the place of
// SDL's output; a test writes a WAV there, plays it and waits for enough output. Samples are read
// only after the device object has gone out of scope. The environment variables must be set before
// the audio subsystem starts, because SDL picks its driver then.
class DeviceAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::freshTempFolder();
        output = dir / "out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << SDL_GetError();
        engine::setAssetRoot(dir);
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fs::remove_all(dir);
    }
    // Waits (the driver plays in real time) until the file holds `seconds` of output.
    void waitForOutput(double seconds) {
        // Output is interleaved stereo floats, so one second is kOutputRate * 2 * 4 bytes. The
        // cast cuts to whole frames first.
        const auto bytes = static_cast<uintmax_t>(seconds * kOutputRate) * 2 * sizeof(float);
        std::error_code ec;
        // Bounded at 2000 waits of 10 ms, so a stalled device ends the wait after about 20 s.
        for (int i = 0; i < 2000 && fs::file_size(output, ec) < bytes; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<float> readOutput() {
        std::ifstream in(output, std::ios::binary);
        std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
        std::vector<float> samples(raw.size() / sizeof(float));
        std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
        return samples;
    }

    fs::path dir, output;
};

TEST_F(DeviceAudioTest, AnEffectPlayedOnceReachesTheDeviceAtItsLevel) {
    {
        std::ofstream(dir / "tone.mp3", std::ios::binary) << [] {
            auto wav = testing::makeWav({44100, 2, 0.3, 440, 0.5});
            return std::string(wav.begin(), wav.end());
        }();
        auto audio = DeviceAudio::open();
        ASSERT_TRUE(audio);
        EXPECT_GT(audio->playEffect({"tone.mp3", false, 1, 0, 1}), 0);
        waitForOutput(1.0);
    }  // closing the device ends the output file
    const auto samples = readOutput();
    // kOutputRate samples are half a second of stereo, longer than the 0.3 s tone, so the silence
    // after it is checked too.
    ASSERT_GE(samples.size(), size_t(kOutputRate) * 2 / 2);
    float peak = 0;
    size_t sounding = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
        peak = std::max(peak, std::abs(samples[i]));
        if (std::abs(samples[i]) > 1e-4f || std::abs(samples[i + 1]) > 1e-4f) ++sounding;
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    // Played once: about 0.3 s of sound, silence after.
    EXPECT_NEAR(static_cast<double>(sounding) / kOutputRate, 0.3, 0.02);
}

TEST_F(DeviceAudioTest, StoppedAndSilencedEffectsProduceNothing) {
    {
        std::ofstream(dir / "loop.wav", std::ios::binary) << [] {
            auto wav = testing::makeWav({44100, 1, 0.1, 440, 0.5});
            return std::string(wav.begin(), wav.end());
        }();
        auto audio = DeviceAudio::open();
        ASSERT_TRUE(audio);
        // The volume is zero before the loop starts, so it plays on unheard; looping keeps it
        // going until stopAllEffects.
        audio->setEffectsVolume(0);
        audio->playEffect({"loop.wav", true, 1, 0, 1});
        audio->playEffect({"missing.wav", false, 1, 0, 1});
        audio->pauseMusic();
        audio->resumeMusic();
        audio->setMusicVolume(0.5f);
        waitForOutput(0.3);
        audio->stopAllEffects();
        // The volume rises only after the stop, so a loop that was still running would show up in
        // the output that follows.
        audio->setEffectsVolume(1);
        waitForOutput(0.6);
    }
    for (float v : readOutput()) ASSERT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace desktop
