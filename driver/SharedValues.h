#pragma once
// The game's shared variables as `expect shared NAME VALUE` reads them: what the host's
// callbacks stored (MoreAppPath, ScalePixels, MoreAppExtras, ...) and the sound switches
// (`music`, `effects`). Booleans read "true"/"false", numbers as decimals, lists as "[a,b,c]".
#include <optional>
#include <string>
#include <vector>

namespace driver {

// The value as text, or nothing when there is no shared variable of that name.
std::optional<std::string> sharedValue(const std::string& name);
std::vector<std::string> sharedNames();

}  // namespace driver
