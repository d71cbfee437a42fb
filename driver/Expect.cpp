/*
 * Decides whether an `expect` form of a script holds. checkExpectation() finds the command's name
 * in a table of checks; a check returns nothing when the expectation is met, or else a message
 * telling what was found instead. Sound and host checks ask the event log, node and state checks
 * read the running scene, and picture and dump checks read files back. Required arguments are
 * indexed without a test, so a command must arrive with them; only optional ones are asked for
 * with has().
 */
#include "driver/Expect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "driver/EventLog.h"
#include "driver/NodeDump.h"
#include "driver/NodeQuery.h"
#include "driver/SharedValues.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/texture/ImageDecoder.h"

namespace driver {
namespace {

using Result = std::optional<std::string>;
using Check = std::function<Result(const Command&, const EventLog&)>;

// Quotes the names and parts them with commas, as in "a.ogg", "b.ogg"; an empty list reads as
// none, so the message never ends in nothing.
std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string s;
    for (const auto& i : items) s += (s.empty() ? "" : ", ") + ("\"" + i + "\"");
    return s;
}

// Stream formatting keeps messages short: 12.0 prints as 12, and at most six significant digits
// are shown.
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Several nodes may show the same image; the node checks look at the first one found and ignore
// the rest. Null means that no node shows it.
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
    // An image that no node shows counts as hidden, so the hidden form passes here and the visible
    // form fails.
    if (!n) return wantVisible ? Result("no node shows " + c.args[0]) : std::nullopt;
    if (onScreen(n) == wantVisible) return std::nullopt;
    return c.args[0] + " is " + (wantVisible ? "not seen" : "seen") + " (" + describe(n) + ")";
}

// A file the script wrote (`shot`, `dump`), read back whole.
std::optional<std::string> readBack(const std::string& path) {
    // A file that cannot be opened gives no value, while an empty file gives an empty string;
    // callers report the two differently.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// On failure `why` holds the complete message, ready to be returned as the check's result.
std::optional<engine::DecodedImage> picture(const std::string& path, std::string& why) {
    auto bytes = readBack(path);
    if (!bytes) {
        why = "no picture " + path;
        return std::nullopt;
    }
    auto image =
        engine::decodeImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, &why);
    // The decoder has put its own reason into `why`; the path goes in front of it.
    if (!image) why = path + " is not a picture: " + why;
    return image;
}

// FILE is a W x H picture with more than one colour in it, and differs from OTHER if given.
Result checkPicture(const Command& c) {
    std::string why;
    auto image = picture(c.args[0], why);
    if (!image) return why;
    if (image->width != c.integer(1) || image->height != c.integer(2))
        return c.args[0] + " is " + std::to_string(image->width) + " x " +
               std::to_string(image->height);
    const auto& px = image->pixels;
    // With no pixels at all, all_of is true without calling the lambda, so front() is not reached
    // and the picture is reported as flat.
    if (std::all_of(px.begin(), px.end(), [&](uint32_t p) { return p == px.front(); }))
        return c.args[0] + " is one flat colour";
    if (!c.has(3)) return std::nullopt;
    auto other = picture(c.args[3], why);
    if (!other) return why;
    // The sizes are compared as well because 2 x 8 and 4 x 4 pictures could hold the same list of
    // pixels. A single differing pixel is enough to pass.
    if (other->width == image->width && other->height == image->height && other->pixels == px)
        return c.args[0] + " is the same picture as " + c.args[3];
    return std::nullopt;
}

// Searches the dumped tree depth first and stops at the first match. A node without an "image" key
// yields a null value, which equals no string, so the search goes on to its children.
bool showsImage(const nlohmann::json& node, const std::string& image) {
    if (!node.is_object()) return false;
    if (node.value("image", nlohmann::json()) == image) return true;
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return false;
    return std::any_of(children->begin(), children->end(),
                       [&](const nlohmann::json& child) { return showsImage(child, image); });
}

// FILE is a node dump of the screen SCENE, holding a node that shows IMAGE if given.
Result checkDump(const Command& c) {
    auto text = readBack(c.args[0]);
    if (!text) return "no dump " + c.args[0];
    // The last argument turns parse exceptions off: bad text gives a discarded value instead. The
    // test below must come before value(), which throws on anything but an object.
    const auto dump = nlohmann::json::parse(*text, nullptr, false);
    if (dump.is_discarded() || !dump.is_object() || !dump.contains("root"))
        return c.args[0] + " is not a node dump";
    const std::string scene = dump.value("scene", "");
    if (scene != c.args[1])
        return c.args[0] + " is a dump of " + (scene.empty() ? "no screen" : scene);
    if (c.has(2) && !showsImage(dump["root"], c.args[2]))
        return c.args[0] + " has no node showing " + c.args[2];
    return std::nullopt;
}

// Both texts must be numbers from end to end, so "12" matches "12.0" but "12px" matches neither.
// The tolerance is 0.0001 up to a magnitude of 1 and grows with the first number beyond that: 2000
// allows a difference of 0.2.
bool sameNumber(const std::string& a, const std::string& b) {
    double x = 0, y = 0;
    auto [pa, ea] = std::from_chars(a.data(), a.data() + a.size(), x);
    auto [pb, eb] = std::from_chars(b.data(), b.data() + b.size(), y);
    return ea == std::errc() && eb == std::errc() && pa == a.data() + a.size() &&
           pb == b.data() + b.size() && std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(x));
}

Result checkShared(const Command& c) {
    auto value = sharedValue(c.args[0]);
    if (!value) {
        std::string names;
        // Listing the known names lets a script's author spot a misspelt one from the message
        // alone.
        for (const auto& n : sharedNames()) names += (names.empty() ? "" : ", ") + n;
        return "no shared variable " + c.args[0] + " (there are: " + names + ")";
    }
    // Text is compared first, so values that are not numbers can match too; the numeric comparison
    // then accepts another spelling of the same number.
    if (*value == c.args[1] || sameNumber(*value, c.args[1])) return std::nullopt;
    return c.args[0] + " is " + (value->empty() ? "empty" : *value);
}

const std::map<std::string, Check>& checks() {
    // Built once, on the first call. A key is the whole form including its sub-words, so a new
    // form needs both an entry here and a command of exactly that name.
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
             // The reverse of the form above: it also passes when nothing at all was played since
             // the mark, so where the script puts its mark decides what this proves.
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
             // Each axis may be off by half a unit: 100.4 meets an expected 100, 100.6 does not.
             // This tests the node's own position(), whereas the box form below tests windowBox().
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
             // Same order as the script's arguments: x, y, width, height. The first value more
             // than 0.5 off fails the check, and the message then shows the whole box.
             const double seen[] = {b.origin.x, b.origin.y, b.size.width, b.size.height};
             for (int i = 0; i < 4; ++i)
                 if (std::fabs(seen[i] - want[i]) > 0.5) return c.args[0] + ": " + describe(n);
             return std::nullopt;
         }},
        {"expect node opacity",
         [](const Command& c, const EventLog&) -> Result {
             engine::Node* n = firstShowing(c.args[0]);
             if (!n) return "no node shows " + c.args[0];
             // Opacity is compared exactly, without the tolerance that positions and boxes get.
             if (n->opacity() == c.integer(1)) return std::nullopt;
             return c.args[0] + " has opacity " + std::to_string(n->opacity());
         }},
        {"expect state",
         [](const Command& c, const EventLog&) -> Result {
             auto* scene = engine::Director::instance().runningScene();
             // Either step can come up empty: no running scene, or a scene that has no screen
             // layer. Both give the same message.
             auto* layer = scene ? scene->screenLayer() : nullptr;
             if (!layer) return "no screen is running";
             std::string names;
             for (const auto& s : layer->stateNumbers()) {
                 if (c.args[0] == s.name) {
                     if (*s.value == c.integer(1)) return std::nullopt;
                     return c.args[0] + " is " + std::to_string(*s.value);
                 }
                 // Names gather while the search runs, so when it ends without a match the message
                 // can list every state the layer has.
                 names += (names.empty() ? "" : ", ") + std::string(s.name);
             }
             return std::string(layer->screenClass()) + " has no state " + c.args[0] +
                    " (it has: " + (names.empty() ? "none" : names) + ")";
         }},
        {"expect shared", [](const Command& c, const EventLog&) { return checkShared(c); }},
        {"expect picture", [](const Command& c, const EventLog&) { return checkPicture(c); }},
        {"expect dump", [](const Command& c, const EventLog&) { return checkDump(c); }},
    };
    return table;
}

}  // namespace

std::optional<std::string> checkExpectation(const Command& command, const EventLog& log) {
    auto it = checks().find(command.name);
    // An unknown form fails with a message, so a mistyped expectation cannot pass unnoticed.
    if (it == checks().end()) return "not an expect form: " + command.name;
    return it->second(command, log);
}

}  // namespace driver
