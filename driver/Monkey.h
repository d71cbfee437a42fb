#pragma once
// Random, seeded input over every screen: taps and drags (half of them on the centre of a
// random visible node), two-finger pinches, waits, the back key, background and foreground, and
// ways between screens found in the scene tree. The monkey presses what a finger can reach that
// shows a picture (enabled buttons of enabled menus, sprites), remembers which of them led to
// another screen, and heads for the screens it has spent the fewest events on; a press that
// only pages a book or switches a board shows new pictures, which it then tries in turn. So a
// new screen is covered without code of its own.
//
// Faults: an exception, a frame over the slow-frame limit of wall time, a running scene that is
// no known screen, a frame that never ends (the watchdog); crashes are caught by the crash
// guard. Each prints the seed, the event number and the last events; the headless program then
// exits 3.
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>

namespace driver {

class EventLog;
class Session;

struct MonkeyLimits {
    double slowFrameSeconds = 1.0;  // a slower frame is a fault
    double hangSeconds = 10.0;      // a frame not over by then ends the run (status 3)
    long progressEvery = 0;         // events between progress lines on `err`; 0: none
};

struct ScreenTally {
    long events = 0;  // events that began on this screen
    int faults = 0;
    long firstEvent = 0;  // the number of the first of them
};

struct MonkeyReport {
    long events = 0;
    long frames = 0;  // frames run for them
    // Screen classes that were running: during the run, or before it began (as the event log saw)
    std::set<std::string> screens;
    std::map<std::string, ScreenTally> perScreen;
    // The ways between screens the monkey found: screen -> what it pressed -> where that led.
    std::map<std::string, std::map<std::string, std::string>> ways;
    int faults = 0;
    std::string fault;        // what the first fault was
    std::string faultScreen;  // where it happened
    // The most resident memory (MB) seen in the first and in the second half of the events,
    // sampled every twentieth of the run: a leak makes the second the larger.
    double firstHalfMemoryMb = 0, secondHalfMemoryMb = 0;
};

// Runs `count` events; prints the summary (a line, then one line per screen) to `out` and a
// fault report to `err`, and logs the "monkey" event. A fault means exit status 3.
MonkeyReport runMonkey(Session& session, EventLog& log, uint32_t seed, long count,
                       std::ostream& out, std::ostream& err, const MonkeyLimits& limits = {});

// For tests of the fault detection: called with the session as each monkey run begins, to
// plant a fault. Empty: nothing.
void setMonkeyStartHook(std::function<void(Session&)> hook);

}  // namespace driver
