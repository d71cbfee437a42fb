#pragma once
// `host NAME ARGS...`: calls an exported host callback the way the host would.
#include <optional>
#include <string>

#include "driver/Script.h"

namespace driver {

// Nothing when NAME is a callback and ARGS fit its parameters, else why not.
std::optional<std::string> checkHostCommand(const Command& command);
// Calls it (the command must have passed the check).
void runHostCommand(const Command& command);

}  // namespace driver
