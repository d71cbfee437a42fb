#pragma once
// What the game did, for the headless driver's event log and for tests: scene changes, sounds,
// audio operations, host calls, analytics, store writes, opened pages, missing assets.
// With no sink installed, tracing costs one branch.
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

using TraceSink = std::function<void(std::string_view event, const nlohmann::json& fields)>;

void setTraceSink(TraceSink sink);  // empty function removes the sink
bool tracing();
void trace(std::string_view event, nlohmann::json fields = nlohmann::json::object());

// Reports a missing asset once per file name per run ("missing" event and a warning).
void traceMissingAsset(const std::string& file);
void resetMissingAssets();

}  // namespace engine
