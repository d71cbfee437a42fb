// mapleday: the desktop window, the headless driver, the tour and the asset pack tool.
#include <iostream>
#include <string>
#include <vector>

#include "assets/AssetPack.h"
#include "desktop/SoundDecoder.h"
#include "desktop/WindowRunner.h"
#include "driver/Driver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "assets") {
        const assets::SoundCheck decodes = [](std::span<const uint8_t> bytes, std::string* why) {
            return desktop::decodeSound(bytes, why).has_value();
        };
        return assets::runAssetsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr,
                                        decodes);
    }
    if (!args.empty() && args[0] == "tour") return driver::runTour({args.begin() + 1, args.end()});
    for (const auto& a : args)
        if (a == "--headless") return driver::runHeadless(args);
    return desktop::runWindow(args);
}
