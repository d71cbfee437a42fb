#pragma once
// The window's command line and its defaults (the help text is the program's, driver/Help.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "driver/CommandLine.h"

namespace desktop {

// The options shared with the headless driver (`seed`: none is a fresh one each run;
// `store`: none is the default file below), and the window's own.
struct WindowOptions : driver::CommonOptions {
    std::string record;  // empty: no recording
    std::string shots;   // empty: the default screenshot folder
    bool help = false;
};

// The window's option table: the shared options, then its own.
const std::vector<driver::OptionSpec<WindowOptions>>& windowOptionTable();

// The options, or nothing with `error` naming the bad argument.
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args,
                                                std::string* error);

// The "assets" folder next to the running program.
std::filesystem::path defaultAssetFolder();
// $XDG_DATA_HOME/mapleday/store.json, else ~/.local/share/mapleday/store.json; empty if
// neither variable gives an absolute folder.
std::filesystem::path defaultStoreFile(const char* xdgDataHome, const char* home);

// Where F12 screenshots go unless --shots says: $XDG_PICTURES_DIR/mapleday, else
// ~/Pictures/mapleday; empty if neither variable gives an absolute folder. Never the current
// folder, which is often a source tree.
std::filesystem::path defaultShotFolder(const char* xdgPicturesDir, const char* home);

// The first "mapleday-shot-NNN.png" in `folder` that does not exist yet (NNN from 001).
std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder);

}  // namespace desktop
