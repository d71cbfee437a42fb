// Paths given to the window by mistake: one line naming it and exit 2, before any window or
// display is looked for, and nothing at the path touched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iterator>

#include "TempFolder.h"
#include "desktop/WindowRunner.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

TEST(WindowPaths, BadPathsAreNamedAndLeftAlone) {
    const fs::path dir = testing::freshTempFolder();
    fs::create_directories(dir / "folder" / "inside");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const std::string assets = MAPLEDAY_ASSETS_DIR;
    const std::vector<std::string> cases[] = {
        {"--assets", assets, "--store", (dir / "folder").string()},
        {"--assets", assets, "--store", (dir / "pipe").string()},
        {"--assets", assets, "--store", "/dev/null"},
        {"--assets", (dir / "no_such_assets").string()},
    };
    for (const auto& args : cases) {
        ::testing::internal::CaptureStderr();
        const int status = runWindow(args);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << args.back() << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(args.back()), std::string::npos) << err;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "nothing moved or written";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace desktop
