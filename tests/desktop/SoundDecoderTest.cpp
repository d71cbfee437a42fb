// Decoding by content: each format the game uses, names that lie, and bytes that are no sound.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "SoundFixtures.h"
#include "desktop/SoundDecoder.h"

namespace desktop {
namespace {

using testing::Tone;

struct Level {
    double rms[2];
    double crossingsPerSecond;
};

// RMS of each channel and the zero-crossing rate of the left one, over the middle half (clear
// of encoder padding and fades).
Level measure(const Pcm& pcm) {
    const size_t begin = pcm.frames() / 4, end = pcm.frames() * 3 / 4;
    double sum[2] = {0, 0};
    int crossings = 0;
    for (size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 2; ++c) sum[c] += pcm.samples[2 * i + c] * pcm.samples[2 * i + c];
        if (i > begin && (pcm.samples[2 * i] >= 0) != (pcm.samples[2 * (i - 1)] >= 0)) ++crossings;
    }
    const double n = static_cast<double>(end - begin);
    return {{std::sqrt(sum[0] / n), std::sqrt(sum[1] / n)}, crossings / (n / kOutputRate)};
}

struct FormatCase {
    const char* name;
    const char* muxer;  // null: WAV written by hand
    const char* codec;
    Tone tone;
};

// Keeps test names short and stable (the default prints the object's bytes).
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

const FormatCase kFormats[] = {
    {"wav_mono_22050", nullptr, nullptr, {22050, 1, 0.5, 440, 0.5}},
    {"wav_stereo_44100", nullptr, nullptr, {44100, 2, 0.5, 440, 0.5}},
    {"mp3", "mp3", "libmp3lame", {44100, 1, 0.5, 440, 0.5}},
    {"m4a_aac_48000", "ipod", "aac", {48000, 2, 0.5, 440, 0.5}},
    {"ogg_vorbis", "ogg", "libvorbis", {44100, 2, 0.5, 440, 0.5}},
};

class DecodeFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecodeFormat, GivesTheToneAtTheOutputRateOnBothChannels) {
    const auto& c = GetParam();
    const auto bytes =
        c.muxer ? testing::encodeTone(c.muxer, c.codec, c.tone) : testing::makeWav(c.tone);
    if (bytes.empty()) GTEST_SKIP() << "this FFmpeg cannot encode " << c.codec;
    std::string error;
    const auto pcm = decodeSound(bytes, &error);
    ASSERT_TRUE(pcm) << error;
    // Duration survives the rate change; lossy codecs add up to a few frames of padding.
    EXPECT_NEAR(static_cast<double>(pcm->frames()) / kOutputRate, c.tone.seconds, 0.06);
    const Level level = measure(*pcm);
    const double expected = c.tone.amplitude / std::sqrt(2.0);  // a sine's RMS
    for (double rms : level.rms) EXPECT_NEAR(rms, expected, 0.05 * expected);
    EXPECT_NEAR(level.crossingsPerSecond, 2 * c.tone.frequency, 0.03 * 2 * c.tone.frequency);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<uint8_t> randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(n);
    for (auto& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

TEST(DecodeSound, RejectsBytesThatAreNoSound) {
    const std::string text = "this is not a sound file at all, just some words\n";
    auto wav = testing::makeWav({});
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {text.begin(), text.end()},
        randomBytes(16, 1),
        randomBytes(20000, 2),
        randomBytes(20000, 3),
        {wav.begin(), wav.begin() + 44},  // a WAV header and no samples
        {wav.begin(), wav.begin() + 20},  // a WAV header cut short
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string error;
        EXPECT_FALSE(decodeSound(cases[i], &error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
    }
}

TEST(DecodeSound, KeepsWhatDecodedBeforeTheDataWasCutOff) {
    auto wav = testing::makeWav({44100, 1, 0.5, 440, 0.5});
    wav.resize(44 + 2 * 11025);  // a quarter second of samples
    const auto pcm = decodeSound(wav);
    ASSERT_TRUE(pcm);
    EXPECT_NEAR(static_cast<double>(pcm->frames()), 11025, 2);
}

}  // namespace
}  // namespace desktop
