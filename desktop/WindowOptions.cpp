/*
 * Builds the window's option table, parses arguments against it, and works out default places for
 * assets, the store and screenshots. The table's setters fill a WindowOptions, and path fields
 * left empty there call for these defaults. The path functions create nothing; making folders is
 * left to the caller.
 */
#include "desktop/WindowOptions.h"

#include <cstdio>
#include <system_error>

namespace desktop {

const std::vector<driver::OptionSpec<WindowOptions>>& windowOptionTable() {
    static const std::vector<driver::OptionSpec<WindowOptions>> table = [] {
        auto rows = driver::commonOptionSpecs<WindowOptions>();
        auto help = [](WindowOptions& o, const std::string&) {
            // Only sets a flag and parsing goes on, so a bad argument after --help still fails the
            // whole parse.
            o.help = true;
            return std::optional<std::string>();
        };
        rows.push_back({"--record", "FILE", [](WindowOptions& o, const std::string& v) {
                            o.record = v;
                            return std::optional<std::string>();
                        }});
        rows.push_back({"--shots", "DIR", [](WindowOptions& o, const std::string& v) {
                            o.shots = v;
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
    // `error` is dereferenced even when parsing succeeds, so it must not be null.
    if (!driver::parseCommandLine(args, windowOptionTable(), options, *error)) return std::nullopt;
    return options;
}

std::filesystem::path defaultAssetFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without the link the result is relative, so it then depends on the current folder.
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
    // Gaps are filled: with 001 and 003 present the result is 002. The width is a minimum, so 999
    // is followed by 1000.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mapleday-shot-%03d.png", n);
        auto path = folder / name;
        std::error_code ec;
        // When the lookup itself fails, exists returns false, so the loop ends with that name
        // rather than running on.
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

}  // namespace desktop
