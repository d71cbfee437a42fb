#pragma once
// The `expect` forms of a script, checked against the running game and the event log.
#include <optional>
#include <string>

#include "driver/Script.h"

namespace driver {

class EventLog;

// Nothing when the expectation holds, otherwise what was seen instead. `expect node ...
// hidden` also holds when no node shows the image; the other node forms need one.
std::optional<std::string> checkExpectation(const Command& command, const EventLog& log);

}  // namespace driver
