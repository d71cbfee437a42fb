/*
 * Receives trace events from the engine, or directly from the driver, and does two things with
 * each: writes it as a line if a file is open, and files its name under what later questions need.
 * Sounds and host methods last until the next mark, while missing files, screens and the count
 * last for the whole run.
 */
#include "driver/EventLog.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetSource.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"

namespace driver {

EventLog::~EventLog() { uninstall(); }

bool EventLog::open(const std::string& path, std::string& error) {
    // Success without a file: events are still counted and remembered, just not written.
    if (path.empty()) return true;
    return out_.open(path, "the log", error);
}

void EventLog::install() {
    // The sink holds a bare `this`, so it must be removed before the log is destroyed.
    engine::setTraceSink(
        [this](std::string_view ev, const nlohmann::json& fields) { record(ev, fields); });
    installed_ = true;
}

void EventLog::uninstall() {
    // A log that was never installed must not clear a sink set by another.
    if (!installed_) return;
    engine::setTraceSink({});
    installed_ = false;
}

void EventLog::record(std::string_view ev, const nlohmann::json& fields) {
    ++count_;
    if (out_.isOpen()) {
        // Frame times are multiples of 1/60 s; microseconds keep the lines short and exact enough.
        double t = std::round(engine::Director::instance().time() * 1e6) / 1e6;
        nlohmann::ordered_json line;
        // An ordered object keeps `t` and `ev` in front; a plain one would sort the keys.
        line["t"] = t;
        line["ev"] = ev;
        if (fields.is_object())
            for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
        // Invalid UTF-8 is replaced here, where the default handler would throw.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        out_.write(text);  // flushed: a crash must not lose the events before it
    }
    auto field = [&](const char* key) {
        auto it = fields.find(key);
        return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (ev == "sound") {
        std::string file = field("file");
        if (!file.empty() && !engine::assetExists(file)) engine::traceMissingAsset(file);
        sounds_.add(std::move(file));
    } else if (ev == "host") {
        hosts_.add(field("method"));
    } else if (ev == "missing") {
        missing_.insert(field("file"));
    } else if (ev == "scene") {
        screensRun_.insert(field("name"));
    }
}

void EventLog::mark() {
    sounds_.clear();
    hosts_.clear();
}

bool EventLog::soundSinceMark(const std::string& file) const { return sounds_.has(file); }

bool EventLog::hostSinceMark(const std::string& method) const { return hosts_.has(method); }

void EventLog::Seen::add(std::string name) {
    // The set takes a copy, so the name can still be moved into the list, and only on its first
    // sighting.
    if (names.insert(name).second) inOrder.push_back(std::move(name));
}

void EventLog::Seen::clear() {
    inOrder.clear();
    names.clear();
}

void reportMissing(const EventLog& log, std::ostream& out) {
    if (log.missing().empty()) return;
    out << "mapleday: missing assets: " << log.missing().size() << " (";
    const char* separator = "";
    for (const auto& file : log.missing()) {
        out << separator << file;
        separator = ", ";
    }
    out << ")\n";
}

}  // namespace driver
