// mapleday: the headless driver, the tour and the asset pack tool; the window runner is its own
// program beside this one (mapleday-window), started only when a window is wanted, so a
// headless run never loads SDL2 or FFmpeg.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "assets/AssetPack.h"
#include "driver/Driver.h"

namespace {

int runWindowProgram(char** argv) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string window =
        ((ec ? std::filesystem::path(argv[0]).parent_path() : self.parent_path()) /
         "mapleday-window")
            .string();
    argv[0] = const_cast<char*>(window.c_str());
    ::execv(window.c_str(), argv);
    std::cerr << "mapleday: cannot start the window runner " << window << ": "
              << std::strerror(errno) << " (--headless runs without a window)\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "assets")
        return assets::runAssetsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args[0] == "tour") return driver::runTour({args.begin() + 1, args.end()});
    for (const auto& a : args)
        if (a == "--headless") return driver::runHeadless(args);
    return runWindowProgram(argv);
}
