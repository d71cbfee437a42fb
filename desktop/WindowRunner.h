#pragma once
// The desktop window: `mapleday [--assets DIR] [--store FILE]`.
#include <string>
#include <vector>

namespace desktop {

// Without a display says so in one line, suggests --headless and returns 1.
int runWindow(const std::vector<std::string>& args);

}  // namespace desktop
