// The window's command line, defaults, screenshot names and the page opener's address check.
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "desktop/UrlOpener.h"
#include "desktop/WindowOptions.h"
#include "driver/Help.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// Calls the functions behind the window's settings directly, without opening a window, and
// compares what they return. A parse result tests true when the arguments were accepted, and
// otherwise the error text names the argument at fault; options not given come back empty. The
// store and screenshot defaults are worked out from values passed in, so null, empty and relative
// ones can be tried side by side without touching the environment.
TEST(WindowOptions, ParsesWhatItKnows) {
    std::string error;
    auto o = parseWindowOptions({"--assets", "/a", "--store", "s.json"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->assets, "/a");
    EXPECT_EQ(o->store, "s.json");
    EXPECT_FALSE(o->help);
    auto h = parseWindowOptions({"--help"}, &error);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->help);
    auto none = parseWindowOptions({}, &error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->assets.empty());
    EXPECT_TRUE(none->store.empty());
}

TEST(WindowOptions, RejectsUnknownOptionsAndMissingValues) {
    // The word at fault comes first in each row, so args[0] is what the error has to name. An
    // empty value counts as a missing one.
    const std::vector<std::vector<std::string>> cases = {
        {"--assets"}, {"--store"}, {"--store", ""}, {"--size", "10x10"}, {"assets"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(parseWindowOptions(args, &error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(WindowOptions, HelpNamesTheControls) {
    const std::string help = driver::programHelp();
    for (const char* word : {"--assets", "--store", "--headless", "Ctrl", "Shift", "Escape",
                             "Backspace", "F12", "mapleday-shot-NNN.png"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(WindowOptions, AssetsDefaultToTheFolderBesideTheProgram) {
    // /proc/self/exe is a link to the running test program, so the result must not depend on the
    // working folder.
    EXPECT_EQ(defaultAssetFolder(), fs::read_symlink("/proc/self/exe").parent_path() / "assets");
}

TEST(WindowOptions, StoreDefaultFollowsXdgDataHome) {
    struct Case {
        const char *xdg, *home, *expected;
    };
    // The first value counts only if it is an absolute path: null, "" and "relative" all fall back
    // to .local/share under the home. With no home either, the result is an empty path.
    const Case cases[] = {
        {"/x/data", "/home/k", "/x/data/mapleday/store.json"},
        {nullptr, "/home/k", "/home/k/.local/share/mapleday/store.json"},
        {"", "/home/k", "/home/k/.local/share/mapleday/store.json"},
        {"relative", "/home/k", "/home/k/.local/share/mapleday/store.json"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultStoreFile(c.xdg, c.home), fs::path(c.expected))
            << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null");
}

TEST(WindowOptions, ScreenshotsGoToThePicturesFolder) {
    struct Case {
        const char *pictures, *home, *expected;
    };
    const Case cases[] = {
        {"/x/Bilder", "/home/k", "/x/Bilder/mapleday"},
        {nullptr, "/home/k", "/home/k/Pictures/mapleday"},
        {"relative", "/home/k", "/home/k/Pictures/mapleday"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultShotFolder(c.pictures, c.home), fs::path(c.expected))
            << (c.pictures ? c.pictures : "null") << " " << (c.home ? c.home : "null");
    std::string error;
    auto o = parseWindowOptions({"--shots", "/tmp/s"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->shots, "/tmp/s");
}

TEST(WindowOptions, ScreenshotNamesCountUpPastExistingFiles) {
    const fs::path dir = testing::freshTempFolder();
    EXPECT_EQ(nextScreenshotPath(dir), dir / "mapleday-shot-001.png");
    // The temporary stream closes at the end of its statement, so the file exists before the next
    // name is asked for.
    std::ofstream(dir / "mapleday-shot-001.png") << "x";
    std::ofstream(dir / "mapleday-shot-002.png") << "x";
    EXPECT_EQ(nextScreenshotPath(dir), dir / "mapleday-shot-003.png");
    fs::remove_all(dir);
}

TEST(UrlOpener, OpensOnlyWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://www.example.org/mapleday/privacy", true},
        {"http://example.org", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"", false},
        {" https://example.org", false},
    };
    for (auto [address, ok] : cases) EXPECT_EQ(isWebAddress(address), ok) << address;
}

}  // namespace
}  // namespace desktop
