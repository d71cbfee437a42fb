// mapleday-desktop: the parts of `mapleday` that need SDL2 and FFmpeg, started by it: the
// window, and the asset command (its check decodes every sound).
#include <iostream>
#include <string>
#include <vector>

#include "assets/AssetPack.h"
#include "desktop/SoundDecoder.h"
#include "desktop/WindowRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "assets") {
        const assets::SoundCheck decodes = [](std::span<const uint8_t> bytes, std::string* why) {
            return desktop::decodeSound(bytes, why).has_value();
        };
        return assets::runAssetsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr,
                                        decodes);
    }
    return desktop::runWindow(args);
}
