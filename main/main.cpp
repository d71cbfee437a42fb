// mapleday: the headless driver and the tour; the window and the asset command run in
// mapleday-desktop beside this program (they need SDL2 and FFmpeg), started only when asked
// for, so a headless run never loads those libraries. A build without the desktop program (a
// cross build) writes the asset pack itself; its check then decodes no sounds.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "assets/AssetPack.h"
#include "driver/Driver.h"
#include "driver/Help.h"

namespace {

int runDesktopProgram(char** argv) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string desktop =
        ((ec ? std::filesystem::path(argv[0]).parent_path() : self.parent_path()) /
         "mapleday-desktop")
            .string();
    argv[0] = const_cast<char*>(desktop.c_str());
    ::execv(desktop.c_str(), argv);
    std::cerr << "mapleday: cannot start " << desktop << ": " << std::strerror(errno)
              << " (--headless runs without it)\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The whole program's help needs no window: it is printed here, without the desktop part.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::cout << driver::programHelp();
        return 0;
    }
    if (!args.empty() && args[0] == "tour") return driver::runTour({args.begin() + 1, args.end()});
    for (const auto& a : args)
        if (a == "--headless") return driver::runHeadless(args);
#ifdef MAPLEDAY_NO_DESKTOP
    if (!args.empty() && args[0] == "assets")
        return assets::runAssetsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
#endif
    return runDesktopProgram(argv);  // the window, or the asset command
}
