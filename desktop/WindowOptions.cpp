#include "desktop/WindowOptions.h"

#include <cstdio>
#include <system_error>

namespace desktop {

const std::vector<driver::OptionSpec<WindowOptions>>& windowOptionTable() {
    static const std::vector<driver::OptionSpec<WindowOptions>> table = [] {
        auto rows = driver::commonOptionSpecs<WindowOptions>();
        auto help = [](WindowOptions& o, const std::string&) {
            o.help = true;
            return std::optional<std::string>();
        };
        rows.push_back({"--record", "FILE", [](WindowOptions& o, const std::string& v) {
                            o.record = v;
                            return std::optional<std::string>();
                        }});
        rows.push_back({"--help", nullptr, help});
        rows.push_back({"-h", nullptr, help});
        return rows;
    }();
    return table;
}

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args,
                                                std::string* error) {
    WindowOptions options;
    if (!driver::parseCommandLine(args, windowOptionTable(), options, *error)) return std::nullopt;
    return options;
}

std::string windowHelp() {
    return R"(usage: mapleday [--assets DIR] [--store FILE] [--record FILE] [--log FILE]
                [--seed N] [--character N]
       mapleday --headless ...   run without a window, driven by a script

Plays the game in a 1024 x 768 window; resizing stretches the picture to fill it.

  --assets DIR   images, sounds, particle files and fonts
                 (default: the "assets" folder next to the program)
  --store FILE   the saved settings, created if missing (default:
                 $XDG_DATA_HOME/mapleday/store.json, or ~/.local/share/mapleday/store.json)
  --record FILE  write what you play as a driver script (mouse, pinch, back key,
                 background and foreground, F12), replayable with
                 `mapleday --headless --script FILE`
  --log FILE     the event log of the run, as the headless driver writes it ("-": stdout)
  --seed N       seed of the game's random source, 0..2147483647 (default: a new one)
  --character N  the character, 1..8 (default 1)
  --help         this text

Controls:
  left mouse button     one finger
  hold Ctrl or Shift    a second finger that mirrors the mouse around the window centre:
                        press the button and drag away from the centre to spread the two
                        fingers (zoom in), towards it to pinch them (zoom out)
  Escape, Backspace     the back key
  F12                   screenshot: mapleday-shot-NNN.png in the current folder (the path is
                        printed)
  Leaving the window (focus lost or minimised) sends the game to the background; coming back
  brings it to the foreground.
)";
}

std::filesystem::path defaultAssetFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return exe.parent_path() / "assets";
}

std::filesystem::path defaultStoreFile(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::filesystem::path(xdgDataHome) / "mapleday" / "store.json";
    if (home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "share" / "mapleday" / "store.json";
    return {};
}

std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder) {
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mapleday-shot-%03d.png", n);
        auto path = folder / name;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

}  // namespace desktop
