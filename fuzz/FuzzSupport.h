#pragma once
// What every fuzz target shares: a private scratch folder, quiet logging, and a check that
// stops the run (so libFuzzer keeps the input) when a promise is broken.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

// A folder of this process's own, made once, removed at exit (fast storage where there is).
const std::filesystem::path& scratch();
// Empties the scratch folder, so one input's files never meet the next input.
void clearScratch();
// Warnings about bad input are expected by the thousand: only errors are printed.
void quietLogs();
// Prints `what` and aborts when `ok` is false.
void check(bool ok, const char* what);

}  // namespace fuzz
