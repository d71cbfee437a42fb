#pragma once
// Runs a parsed script on a session, one command after the other, between frames.
#include <string>
#include <vector>

#include "driver/Script.h"

namespace driver {

class EventLog;
class Session;

struct RunResult {
    int status = 0;       // 0 all well, 1 an expect failed, 2 a bad script line
    std::string message;  // names the line and what was seen
};

// Checks what parsing cannot know (host callbacks and their arguments). Status 2 on a bad line.
RunResult checkScript(const std::vector<Command>& script);
// Stops at the first failing line, or with status 2 once the log cannot be written.
RunResult runScript(const std::vector<Command>& script, Session& session, EventLog& log);

}  // namespace driver
