#pragma once
// The paths a run is given, looked at before anything is opened for writing, the same way for
// the window and the headless driver: each must suit what it is for, and no two of them may be
// the same file, by any name or link (a log written over the store or the script would
// destroy it).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// What the run does with a path.
enum class PathRole {
    Folder,   // read from: the asset folder
    Input,    // read whole: the script (a pipe or a device too, up to kMaxScriptBytes)
    Store,    // read and replaced: the store file
    Output,   // written as the run goes: the event log, a recording
    Picture,  // written by a script line (`shot`, `dump`); these may name each other
};

struct NamedPath {
    std::string name;  // as messages call it: "--log", "line 3 (shot)"
    std::string path;  // "-" (standard input or output) is never a file
    PathRole role;
};

// The longest script read; longer is refused at once.
constexpr size_t kMaxScriptBytes = 16u << 20;

// The first problem as one line ("--log X is a folder", "--log X and --store Y are the same
// file"), or nothing when all can work. Only looks: nothing is opened, created or changed.
// Pictures are only checked against the other paths; their folders are the script's business.
std::optional<std::string> pathsProblem(const std::vector<NamedPath>& paths);

}  // namespace driver
