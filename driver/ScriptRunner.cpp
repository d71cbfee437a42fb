/*
 * Carries out parsed commands by looking each name up in a table of small functions that translate
 * its arguments into calls on the session, the log, the host or the node tree. Lines starting with
 * "expect " bypass the table and are checked as expectations instead. A function returns nothing
 * on success or a bare reason on failure, and the main loop adds the line number and text to that
 * reason. Arguments are used without further checks of their kind or number, so commands must come
 * from parseScript, and checkScript should have passed the host lines before the run.
 */
#include "driver/ScriptRunner.h"

#include <functional>
#include <map>
#include <optional>

#include "driver/EventLog.h"
#include "driver/Expect.h"
#include "driver/HostCommand.h"
#include "driver/NodeDump.h"
#include "driver/NodeQuery.h"
#include "driver/Quote.h"
#include "driver/Session.h"
#include "engine/scene/Node.h"

namespace driver {
namespace {

// Handed to each runner at call time rather than captured, so the one static table can serve
// whichever session and log the current run uses.
struct Context {
    Session& session;
    EventLog& log;
};

// Nothing when the command ran; otherwise the status and what went wrong.
using Outcome = std::optional<RunResult>;
using Runner = std::function<Outcome(const Command&, Context&)>;

Outcome scriptError(const std::string& why) { return RunResult{2, why}; }

// Takes the arguments at `i` and `i + 1` as x and y, so the caller steps by two: pinch reads its
// points at 0, 2, 4 and 6 and its whole number at 8.
engine::Vec2 point(const Command& c, size_t i) {
    return {float(c.number(i)), float(c.number(i + 1))};
}

// One touch event of one or more fingers: ID X Y, repeated.
Runner touchPhase(engine::TouchPhase phase) {
    // `phase` is captured by value because the returned function stays in the static table long
    // after this call has ended.
    return [phase](const Command& c, Context& x) -> Outcome {
        std::vector<std::pair<int, engine::Vec2>> fingers;
        // "down 1 10 20 2 30 40" has six arguments, giving finger 1 at (10, 20) and finger 2 at
        // (30, 40), both sent in a single touches call.
        for (size_t i = 0; i + 2 < c.args.size(); i += 3)
            fingers.push_back({c.integer(i), point(c, i + 1)});
        x.session.touches(phase, fingers);
        return std::nullopt;
    };
}

// Read before the game starts (see `scriptSetup`); nothing to do while the script runs.
Outcome startOption(const Command&, Context&) { return std::nullopt; }

// The node is looked up when the command runs, so the point reflects the scene as the earlier
// lines left it. Nothing is returned when no such node is found, and the caller turns that into a
// script error.
std::optional<engine::Vec2> nodeCentre(const std::string& image, int k) {
    engine::Node* n = reachableShowing(runningRoot(), image, k);
    if (!n) return std::nullopt;
    return windowBox(n).center();
}

std::string noNode(const std::string& image, int k) {
    return "no visible node inside the window shows " + image +
           (k > 1 ? " (looked for number " + std::to_string(k) + ")" : "");
}

const std::map<std::string, Runner>& runners() {
    using engine::TouchPhase;
    // Built once, on the first call. Each key must match the name parseScript gives the command,
    // keywords included ("key back"), so a new command needs both a form in the parser and an
    // entry here.
    static const std::map<std::string, Runner> table = {
        {"wait",
         [](const Command& c, Context& x) -> Outcome {
             x.session.wait(c.number(0));
             return std::nullopt;
         }},
        {"frames",
         [](const Command& c, Context& x) -> Outcome {
             x.session.frames(c.integer(0));
             return std::nullopt;
         }},
        {"seed", startOption},
        {"character", startOption},
        {"down", touchPhase(TouchPhase::Began)},
        {"move", touchPhase(TouchPhase::Moved)},
        {"up", touchPhase(TouchPhase::Ended)},
        {"cancel", touchPhase(TouchPhase::Cancelled)},
        {"pinch",
         [](const Command& c, Context& x) -> Outcome {
             x.session.pinch(point(c, 0), point(c, 2), point(c, 4), point(c, 6), c.integer(8));
             return std::nullopt;
         }},
        {"tap",
         [](const Command& c, Context& x) -> Outcome {
             x.session.tap(point(c, 0));
             return std::nullopt;
         }},
        {"drag",
         [](const Command& c, Context& x) -> Outcome {
             x.session.drag(point(c, 0), point(c, 2), c.integer(4));
             return std::nullopt;
         }},
        {"tapnode",
         [](const Command& c, Context& x) -> Outcome {
             // The parser lets the number be left out, which means the first match; when given it
             // is already known to be 1 or more.
             int k = c.has(1) ? c.integer(1) : 1;
             auto centre = nodeCentre(c.args[0], k);
             if (!centre) return scriptError(noNode(c.args[0], k));
             x.session.tap(*centre);
             return std::nullopt;
         }},
        {"dragnode",
         [](const Command& c, Context& x) -> Outcome {
             // Both ends are found before the drag starts, so a missing target fails the line
             // without any touch having been sent.
             auto from = nodeCentre(c.args[0], 1);
             if (!from) return scriptError(noNode(c.args[0], 1));
             auto to = nodeCentre(c.args[1], 1);
             if (!to) return scriptError(noNode(c.args[1], 1));
             x.session.drag(*from, *to, c.integer(2));
             return std::nullopt;
         }},
        {"key back",
         [](const Command&, Context& x) -> Outcome {
             x.session.keyBack();
             return std::nullopt;
         }},
        {"background",
         [](const Command&, Context& x) -> Outcome {
             x.session.background();
             return std::nullopt;
         }},
        {"foreground",
         [](const Command&, Context& x) -> Outcome {
             x.session.foreground();
             return std::nullopt;
         }},
        {"host",
         [](const Command& c, Context&) -> Outcome {
             // Reports success whatever the call does, which is why checkHostCommand examines
             // these lines before the run.
             runHostCommand(c);
             return std::nullopt;
         }},
        {"shot",
         [](const Command& c, Context& x) -> Outcome {
             std::string error;
             if (!x.session.shot(c.args[0], error)) return scriptError(error);
             return std::nullopt;
         }},
        {"dump",
         [](const Command& c, Context&) -> Outcome {
             std::string error;
             if (!writeDump(c.args[0], error)) return scriptError(error);
             return std::nullopt;
         }},
        {"mark",
         [](const Command&, Context& x) -> Outcome {
             x.log.mark();
             return std::nullopt;
         }},
    };
    return table;
}

// "line N: LINE: WHY". The line is already quoted short; what went wrong may hold a word of
// the script too (a file name, an argument), so it is escaped and cut as well.
std::string where(const Command& c, const std::string& why) {
    constexpr size_t kWhyMax = 240;
    return "line " + std::to_string(c.line) + ": " + c.text + ": " + quoted(why, kWhyMax);
}

}  // namespace

// Runs nothing; it stops at the first host line that is refused, with the same message layout as a
// failure during the run.
RunResult checkScript(const std::vector<Command>& script) {
    for (const Command& c : script)
        if (c.name == "host")
            if (auto why = checkHostCommand(c)) return {2, where(c, *why)};
    return {};
}

RunResult runScript(const std::vector<Command>& script, Session& session, EventLog& log) {
    Context context{session, log};
    for (const Command& c : script) {
        // Looked at before each command, so a failed write ends the run ahead of the next line.
        // The message goes out without a line number, since no script line caused it.
        if (log.failed()) return {2, log.failure()};
        // The space is part of the test, and rfind from position 0 matches only at the start of
        // the name.
        if (c.name.rfind("expect ", 0) == 0) {
            if (auto seen = checkExpectation(c, log)) return {1, where(c, *seen)};
            continue;
        }
        auto it = runners().find(c.name);
        // Reached by a command the parser accepts but the table lacks.
        if (it == runners().end()) return {2, where(c, "cannot run this command")};
        if (auto outcome = it->second(c, context)) {
            outcome->message = where(c, outcome->message);
            return *outcome;
        }
    }
    return {};
}

}  // namespace driver
