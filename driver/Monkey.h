#pragma once
// Random, seeded input over every screen: taps and drags (half of them on the centre of a
// random visible node), pinches, waits, the back key, background and foreground, and now and
// then the screen's home or back button so every screen is reached. Faults: an exception, a
// frame over 1 s of wall time, a running scene that is no known screen (crashes are caught by
// the crash guard).
#include <cstdint>
#include <ostream>
#include <set>
#include <string>

namespace driver {

class EventLog;
class Session;

struct MonkeyReport {
    long events = 0;
    std::set<std::string> screens;  // screen classes that were running
    int faults = 0;
    std::string fault;  // what the first fault was
};

// Runs `count` events; prints the summary line to `out` and a fault report to `err`, and
// logs the "monkey" event. Exit status 3 means a fault.
MonkeyReport runMonkey(Session& session, EventLog& log, uint32_t seed, long count,
                       std::ostream& out, std::ostream& err);

}  // namespace driver
