// The page opener runs xdg-open with the address as its one argument, never through a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "TempFolder.h"
#include "desktop/UrlOpener.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpener, PassesTheAddressAsOneArgumentToXdgOpen) {
    const fs::path dir = testing::freshTempFolder();
    const fs::path record = dir / "args.txt";
    // A stand-in opener that writes each argument it got on its own line.
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << record
               << ".tmp && mv " << record << ".tmp " << record << "\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    const std::string address = "https://example.org/a page?x=1&y=$(touch hacked);z='q'";
    openInBrowser(address);
    for (int i = 0; i < 1000 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), address + "\n");
    EXPECT_FALSE(fs::exists(dir / "hacked"));
    EXPECT_FALSE(fs::exists("hacked"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace desktop
