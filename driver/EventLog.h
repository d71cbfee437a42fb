#pragma once
// The event log of a headless run. Installed as the engine's trace sink, it writes each event
// as one JSON line with `t` (the frame time) and `ev` first, and remembers what the `expect`
// forms ask about since the last mark: each sound and host method once, in the order first seen,
// so a long run without marks (the monkey) holds no more than the names it met. A played sound
// whose file is not among the assets is also reported as missing, since the recording audio
// backend never opens the file.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "driver/OutputFile.h"

namespace driver {

class EventLog {
  public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // "-" is standard output, empty is no file. False (with `error`) if the file cannot be made
    // (see OutputFile.h: a pipe with no reader is refused at once).
    bool open(const std::string& path, std::string& error);
    // Set once a write of the log has failed: the run must stop, naming it.
    bool failed() const { return out_.failed(); }
    const std::string& failure() const { return out_.error(); }
    // Makes this log the engine's trace sink; `uninstall` (and the destructor) remove it.
    void install();
    void uninstall();

    // One event: from the engine's sink, or the driver's own (the monkey summary).
    void record(std::string_view ev, const nlohmann::json& fields);

    void mark();
    bool soundSinceMark(const std::string& file) const;
    bool hostSinceMark(const std::string& method) const;
    const std::vector<std::string>& soundsSinceMark() const { return sounds_.inOrder; }
    const std::vector<std::string>& hostsSinceMark() const { return hosts_.inOrder; }
    // Every file reported missing in this run.
    const std::set<std::string>& missing() const { return missing_; }
    // Every screen that became the running scene in this run (the splash among them).
    const std::set<std::string>& screensRun() const { return screensRun_; }
    size_t eventCount() const { return count_; }

  private:
    OutputFile out_;
    bool installed_ = false;
    // Distinct names since the mark, in order, and the same names for lookup.
    struct Seen {
        std::vector<std::string> inOrder;
        std::unordered_set<std::string> names;
        void add(std::string name);
        bool has(const std::string& name) const { return names.count(name) != 0; }
        void clear();
    };
    Seen sounds_, hosts_;
    std::set<std::string> missing_, screensRun_;
    size_t count_ = 0;
};

// "mapleday: missing assets: N (a, b, ...)" when the run reported any.
void reportMissing(const EventLog& log, std::ostream& out);

}  // namespace driver
