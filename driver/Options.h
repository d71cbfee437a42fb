#pragma once
// The options of `mapleday --headless` (see docs/driver.md for their meaning and defaults).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/CommandLine.h"
#include "engine/base/Geometry.h"

namespace driver {

// `seed` and `character` (from CommonOptions), when given, win over a script's own lines;
// neither given nor in the script, they are 1.
struct Options : CommonOptions {
    std::string script;  // empty: run 5 s; "-": standard input
    engine::Size size{1024, 768};
    bool render = true;
    long monkey = 0;
    long progress = 0;  // monkey events between progress lines on standard error; 0: none
};

// The driver's option table: the shared options, then its own.
const std::vector<OptionSpec<Options>>& optionTable();

// Parses everything after the program name (`--headless` itself is accepted and ignored).
// On a bad option returns nothing and sets `error` to a message naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// "WxH" with both sides 1..8192.
std::optional<engine::Size> parseSize(const std::string& text);

// The placeholder pack built with the program: the `assets` folder beside the executable.
std::string defaultAssetDir();

}  // namespace driver
