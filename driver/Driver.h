#pragma once
// The headless driver: `mapleday --headless [options]` and the headless tour. Its options,
// script language, event log, node dump and monkey are described in docs/driver.md.
#include <string>
#include <vector>

namespace driver {

// args: everything after the program name. Returns the exit status.
int runHeadless(const std::vector<std::string>& args);
// `mapleday tour --out DIR [--assets DIR]`: visits every screen, writes a screenshot of each
// and a contact sheet into DIR.
int runTour(const std::vector<std::string>& args);

}  // namespace driver
