#include "driver/Expect.h"

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "driver/EventLog.h"
#include "driver/NodeDump.h"
#include "driver/NodeQuery.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace driver {
namespace {

using Result = std::optional<std::string>;
using Check = std::function<Result(const Command&, const EventLog&)>;

std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string s;
    for (const auto& i : items) s += (s.empty() ? "" : ", ") + ("\"" + i + "\"");
    return s;
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

engine::Node* firstShowing(const std::string& image) {
    auto found = nodesShowing(runningRoot(), image);
    return found.empty() ? nullptr : found.front();
}

std::string describe(const engine::Node* n) {
    engine::Rect b = windowBox(n);
    return "visible " + std::string(visibleWithAncestors(n) ? "true" : "false") + ", box (" +
           number(b.origin.x) + ", " + number(b.origin.y) + ", " + number(b.size.width) + ", " +
           number(b.size.height) + ")";
}

Result nodeVisibility(const Command& c, bool wantVisible) {
    engine::Node* n = firstShowing(c.args[0]);
    if (!n) return wantVisible ? Result("no node shows " + c.args[0]) : std::nullopt;
    if (onScreen(n) == wantVisible) return std::nullopt;
    return c.args[0] + " is " + (wantVisible ? "not seen" : "seen") + " (" + describe(n) + ")";
}

const std::map<std::string, Check>& checks() {
    static const std::map<std::string, Check> table = {
        {"expect scene",
         [](const Command& c, const EventLog&) -> Result {
             std::string now = runningScreenClass();
             if (now == c.args[0]) return std::nullopt;
             return "the running scene is " + (now.empty() ? std::string("no screen") : now);
         }},
        {"expect sound",
         [](const Command& c, const EventLog& log) -> Result {
             if (log.soundSinceMark(c.args[0])) return std::nullopt;
             return "not played since the mark; played: " + joined(log.soundsSinceMark());
         }},
        {"expect nosound",
         [](const Command& c, const EventLog& log) -> Result {
             if (!log.soundSinceMark(c.args[0])) return std::nullopt;
             return "played since the mark";
         }},
        {"expect host",
         [](const Command& c, const EventLog& log) -> Result {
             if (log.hostSinceMark(c.args[0])) return std::nullopt;
             return "no such host call since the mark; calls: " + joined(log.hostsSinceMark());
         }},
        {"expect nohost",
         [](const Command& c, const EventLog& log) -> Result {
             if (!log.hostSinceMark(c.args[0])) return std::nullopt;
             return "the host call was attempted since the mark";
         }},
        {"expect node visible",
         [](const Command& c, const EventLog&) { return nodeVisibility(c, true); }},
        {"expect node hidden",
         [](const Command& c, const EventLog&) { return nodeVisibility(c, false); }},
        {"expect node pos",
         [](const Command& c, const EventLog&) -> Result {
             engine::Node* n = firstShowing(c.args[0]);
             if (!n) return "no node shows " + c.args[0];
             engine::Vec2 p = n->position();
             if (std::fabs(p.x - c.number(1)) <= 0.5 && std::fabs(p.y - c.number(2)) <= 0.5)
                 return std::nullopt;
             return c.args[0] + " is at (" + number(p.x) + ", " + number(p.y) + ")";
         }},
        {"expect node box",
         [](const Command& c, const EventLog&) -> Result {
             engine::Node* n = firstShowing(c.args[0]);
             if (!n) return "no node shows " + c.args[0];
             const engine::Rect b = windowBox(n);
             const double want[] = {c.number(1), c.number(2), c.number(3), c.number(4)};
             const double seen[] = {b.origin.x, b.origin.y, b.size.width, b.size.height};
             for (int i = 0; i < 4; ++i)
                 if (std::fabs(seen[i] - want[i]) > 0.5) return c.args[0] + ": " + describe(n);
             return std::nullopt;
         }},
        {"expect node opacity",
         [](const Command& c, const EventLog&) -> Result {
             engine::Node* n = firstShowing(c.args[0]);
             if (!n) return "no node shows " + c.args[0];
             if (n->opacity() == c.integer(1)) return std::nullopt;
             return c.args[0] + " has opacity " + std::to_string(n->opacity());
         }},
        {"expect state",
         [](const Command& c, const EventLog&) -> Result {
             auto* scene = engine::Director::instance().runningScene();
             auto* layer = scene ? scene->screenLayer() : nullptr;
             if (!layer) return "no screen is running";
             std::string names;
             for (const auto& s : layer->stateNumbers()) {
                 if (c.args[0] == s.name) {
                     if (*s.value == c.integer(1)) return std::nullopt;
                     return c.args[0] + " is " + std::to_string(*s.value);
                 }
                 names += (names.empty() ? "" : ", ") + std::string(s.name);
             }
             return std::string(layer->screenClass()) + " has no state " + c.args[0] +
                    " (it has: " + (names.empty() ? "none" : names) + ")";
         }},
    };
    return table;
}

}  // namespace

std::optional<std::string> checkExpectation(const Command& command, const EventLog& log) {
    auto it = checks().find(command.name);
    if (it == checks().end()) return "not an expect form: " + command.name;
    return it->second(command, log);
}

}  // namespace driver
