// Sounds looked up by name in the asset folder: content decides the format, failures are
// reported once and stay silent.
#include <gtest/gtest.h>

#include <fstream>

#include "SoundFixtures.h"
#include "TempFolder.h"
#include "desktop/SoundLibrary.h"
#include "engine/assets/AssetSource.h"
#include "engine/base/Trace.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// Checks how SoundLibrary finds, decodes and remembers sounds by file name. SetUp points the asset
// root at a fresh folder and installs a trace sink that collects the names in "missing" events, so
// a test can tell an absent file from one that will not decode. A test then writes bytes, loads
// them by name and looks at the returned sound, the collected names, the captured stderr or the
// library's count.
class SoundLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = testing::freshTempFolder();
        engine::setAssetRoot(root);
        engine::resetMissingAssets();
        engine::setTraceSink([this](std::string_view event, const nlohmann::json& fields) {
            // The fallback gives an empty name when the event has no "file" field, where a plain
            // lookup would fail.
            if (event == "missing") missing.push_back(fields.value("file", ""));
        });
    }
    void TearDown() override {
        // The sink captured this fixture, so it must be replaced before the fixture is destroyed.
        engine::setTraceSink({});
        fs::remove_all(root);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a load reads it.
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path root;
    std::vector<std::string> missing;
    SoundLibrary library;
};

TEST_F(SoundLibraryTest, TheContentDecidesNotTheName) {
    const testing::Tone tone{44100, 1, 0.25, 440, 0.5};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first three names promise a format that the bytes are not, and the last promises none.
    const Case cases[] = {
        {"Click.mp3", testing::makeWav(tone)},
        {"Voice.m4a", testing::encodeTone("ogg", "libvorbis", tone)},
        {"Bell.wav", testing::encodeTone("ipod", "aac", tone)},
        {"no_extension", testing::makeWav(tone)},
    };
    for (const auto& c : cases) {
        if (c.bytes.empty()) continue;  // this FFmpeg lacks the encoder
        write(c.name, c.bytes);
        auto pcm = library.load(c.name);
        ASSERT_TRUE(pcm) << c.name;
        EXPECT_NEAR(static_cast<double>(pcm->frames()) / kOutputRate, tone.seconds, 0.06) << c.name;
    }
}

TEST_F(SoundLibraryTest, DecodesOnceAndHandsOutTheSameSound) {
    write("a.mp3", testing::makeWav({}));
    auto first = library.load("a.mp3");
    // With the file gone, the second load can succeed only from what the library kept.
    fs::remove(root / "a.mp3");
    EXPECT_EQ(library.load("a.mp3"), first);
    EXPECT_EQ(library.count(), 1u);
}

TEST_F(SoundLibraryTest, AMissingFileIsReportedOnceAsAMissingAsset) {
    EXPECT_FALSE(library.load("Good_Job.mp3"));
    EXPECT_FALSE(library.load("Good_Job.mp3"));
    // Exactly one entry after two loads shows that the second failure was not reported again.
    EXPECT_EQ(missing, std::vector<std::string>{"Good_Job.mp3"});
}

TEST_F(SoundLibraryTest, AnUndecodableFileWarnsOnceAndIsNotMissing) {
    write("broken.mp3", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'});
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(library.load("broken.mp3"));
    EXPECT_FALSE(library.load("broken.mp3"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Finds the first mention, then searches from one character further on, so a second warning
    // would be found.
    const auto first = log.find("broken.mp3");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("broken.mp3", first + 1), std::string::npos) << log;
    EXPECT_TRUE(missing.empty());
}

TEST_F(SoundLibraryTest, AnEmptyNameIsSilentAndNotReported) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(library.load(""));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(missing.empty());
    // An empty name leaves no entry behind, not even a failed one.
    EXPECT_EQ(library.count(), 0u);
}

}  // namespace
}  // namespace desktop
