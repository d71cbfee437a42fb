/*
 * Turns the argument list into options and works out the paths used when none are given. Parsing
 * stops at the first bad argument with a message in error, while paths left out stay empty for the
 * caller to fill from the default functions. The path functions create nothing; the screenshot
 * name is found by probing the folder.
 */
#include "desktop/WindowOptions.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace desktop {

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args,
                                                std::string* error) {
    WindowOptions options;
    // args holds no program name: its first element is already read as an option. A repeated
    // option keeps its last value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later bad argument still makes the call fail.
            options.help = true;
        } else if (a == "--assets" || a == "--store" || a == "--record" || a == "--log" ||
                   a == "--seed" || a == "--character") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = a + " needs a value";
                return std::nullopt;
            }
            // The value is taken whatever it looks like, which is what lets "--log -" through; ++i
            // keeps the loop from reading it as an option.
            const std::string& v = args[++i];
            if (a == "--assets") options.assets = v;
            if (a == "--store") options.store = v;
            if (a == "--record") options.record = v;
            if (a == "--log") options.log = v;
            if (a == "--seed" || a == "--character") {
                // The same ranges as the headless driver's, so a recording replays as it ran.
                unsigned long n = 0;
                const char* end = v.data() + v.size();
                auto [ptr, ec] = std::from_chars(v.data(), end, n);
                const unsigned long top = a == "--seed" ? 0x7fffffffUL : 8;
                // For an unsigned type from_chars accepts neither a sign nor leading space, and
                // ptr != end refuses trailing text, so "-5" and "12x" both fail. Seed 2147483647
                // passes and 2147483648 does not.
                if (ec != std::errc() || ptr != end || n > top || (a == "--character" && n < 1)) {
                    *error = a + " " + v + " is out of range";
                    return std::nullopt;
                }
                if (a == "--seed")
                    options.seed = uint32_t(n);
                else
                    options.character = int(n);
            }
        } else {
            *error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return options;
}

std::string windowHelp() {
    // The ranges and defaults in this text are written by hand, so a change to the parser's has to
    // be repeated here.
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
    // This Linux link names the running binary, so the folder does not depend on the current
    // directory; the relative fallback does.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return exe.parent_path() / "assets";
}

std::filesystem::path defaultStoreFile(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::filesystem::path(xdgDataHome) / "mapleday" / "store.json";
    // Null, empty and relative values all fail this test.
    if (home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "share" / "mapleday" / "store.json";
    return {};
}

std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder) {
    for (int n = 1;; ++n) {
        char name[32];
        // %03d sets a minimum width, so number 1000 simply takes four digits.
        std::snprintf(name, sizeof name, "mapleday-shot-%03d.png", n);
        auto path = folder / name;
        std::error_code ec;
        // With 001 and 003 present this returns 002. This overload returns false on an error
        // instead of throwing, which also ends the search. Nothing is reserved: the same name
        // comes back until the file exists.
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

}  // namespace desktop
