#include "desktop/WindowOptions.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace desktop {

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args,
                                                std::string* error) {
    WindowOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--assets" || a == "--store" || a == "--record" || a == "--shots" ||
                   a == "--log" || a == "--seed" || a == "--character") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = a + " needs a value";
                return std::nullopt;
            }
            const std::string& v = args[++i];
            if (a == "--assets") options.assets = v;
            if (a == "--store") options.store = v;
            if (a == "--record") options.record = v;
            if (a == "--shots") options.shots = v;
            if (a == "--log") options.log = v;
            if (a == "--seed" || a == "--character") {
                // The same ranges as the headless driver's, so a recording replays as it ran.
                unsigned long n = 0;
                const char* end = v.data() + v.size();
                auto [ptr, ec] = std::from_chars(v.data(), end, n);
                const unsigned long top = a == "--seed" ? 0x7fffffffUL : 8;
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

std::filesystem::path defaultShotFolder(const char* xdgPicturesDir, const char* home) {
    if (xdgPicturesDir && xdgPicturesDir[0] == '/')
        return std::filesystem::path(xdgPicturesDir) / "mapleday";
    if (home && home[0] == '/') return std::filesystem::path(home) / "Pictures" / "mapleday";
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
