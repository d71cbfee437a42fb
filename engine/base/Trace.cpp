/*
 * Hands events to one replaceable sink and remembers which asset names were reported, so a
 * repeated name stays quiet until resetMissingAssets clears the set.
 */
#include "engine/base/Trace.h"

#include <unordered_set>

#include "engine/base/Log.h"

namespace engine {
namespace {
TraceSink& sink() {
    static TraceSink current;
    return current;
}
std::unordered_set<std::string>& reportedMissing() {
    static std::unordered_set<std::string> files;
    return files;
}
}  // namespace

void setTraceSink(TraceSink s) { sink() = std::move(s); }

bool tracing() { return bool(sink()); }

void trace(std::string_view event, nlohmann::json fields) {
    if (sink()) sink()(event, fields);
}

void traceMissingAsset(const std::string& file) {
    // `second` is false for a name already in the set, which ends a repeat here.
    if (!reportedMissing().insert(file).second) return;
    ENGINE_LOG_WARN("assets", "cannot load \"%s\"", file.c_str());
    trace("missing", {{"file", file}});
}

void resetMissingAssets() { reportedMissing().clear(); }

}  // namespace engine
