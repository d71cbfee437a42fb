#pragma once
// The help texts of `mapleday`: one for the program as a whole (every mode and option, one line
// each) and one for each mode after which `--help` may stand. docs/driver.md says the rest.
#include <string>
#include <vector>

namespace driver {

std::string programHelp();   // `mapleday --help`, and `--help` among the window's options
std::string headlessHelp();  // `mapleday --headless --help`
std::string tourHelp();      // `mapleday tour --help`

// Whether `--help` or `-h` is among the arguments.
bool asksForHelp(const std::vector<std::string>& args);

}  // namespace driver
