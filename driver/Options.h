#pragma once
// The options of `mapleday --headless` (see docs/driver.md for their meaning and defaults).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace driver {

struct Options {
    std::string assets;  // empty: the pack next to the program
    std::string store;   // empty: an in-memory store
    std::string script;  // empty: run 5 s; "-": standard input
    std::string log;     // empty: no log; "-": standard output
    uint32_t seed = 1;
    int character = 1;
    engine::Size size{1024, 768};
    bool render = true;
    long monkey = 0;
    long progress = 0;  // monkey events between progress lines on standard error; 0: none
    // Given on the command line: they win over a script's own `seed` and `character` lines.
    bool seedGiven = false, characterGiven = false;
};

// Parses everything after the program name (`--headless` itself is accepted and ignored).
// On a bad option returns nothing and sets `error` to a message naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The first path option that cannot work, as one line naming it: a script that is a folder or
// is missing, a store that is not a regular file (a folder, a device, a pipe), an asset folder
// that is not there. Nothing when all can. Checked before anything is opened.
std::optional<std::string> pathProblem(const Options& options);

// "WxH" with both sides 1..8192.
std::optional<engine::Size> parseSize(const std::string& text);

// The placeholder pack built with the program: the `assets` folder beside the executable.
std::string defaultAssetDir();

}  // namespace driver
