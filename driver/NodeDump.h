#pragma once
// The node dump: the running scene's tree as JSON, in drawing order (see docs/driver.md).
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Node;
}

namespace driver {

nlohmann::ordered_json dumpNode(const engine::Node* node);
// {"t", "scene", "root"} for the running scene; root is null before the first scene.
nlohmann::ordered_json dumpRunningScene();
// The running screen's class name, empty when there is no screen layer.
std::string runningScreenClass();
bool writeDump(const std::string& path, std::string& error);

}  // namespace driver
