/*
 * Turns the running scene into nested JSON objects that keep their keys in the order written, and
 * saves them to a file. dumpRunningScene puts the time and the screen's name around the tree from
 * dumpNode, which calls itself for each child; writeDump is the one step that touches the disk.
 * Everything is read afresh from the Director, so a dump shows the moment of the call.
 */
#include "driver/NodeDump.h"

#include <cmath>
#include <fstream>

#include "driver/NodeQuery.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace driver {

nlohmann::ordered_json dumpNode(const engine::Node* node) {
    nlohmann::ordered_json j;
    j["type"] = node->typeName();
    auto* layer = dynamic_cast<const engine::Layer*>(node);
    // An empty screenClass() marks a plain layer. Such layers, like other nodes, get neither
    // "class" nor "state": the keys are absent, not null.
    bool screen = layer && *layer->screenClass();
    if (screen) j["class"] = layer->screenClass();
    std::string image = node->imageName();
    j["image"] = image.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(image);
    if (auto* label = dynamic_cast<const engine::Label*>(node)) j["text"] = label->text();
    j["tag"] = node->tag();
    j["z"] = node->localZOrder();
    j["pos"] = {node->position().x, node->position().y};
    j["anchor"] = {node->anchorPoint().x, node->anchorPoint().y};
    j["scale"] = {node->scaleX(), node->scaleY()};
    j["rotation"] = node->rotation();
    j["opacity"] = node->opacity();
    j["color"] = {node->color().r, node->color().g, node->color().b};
    j["visible"] = node->isVisible();
    j["flipX"] = node->isFlippedX();
    j["size"] = {node->contentSize().width, node->contentSize().height};
    engine::Rect box = windowBox(node);
    j["bbox"] = {box.origin.x, box.origin.y, box.size.width, box.size.height};
    j["actions"] = node->runningActionCount();
    if (screen) {
        nlohmann::ordered_json state = nlohmann::ordered_json::object();
        // Each entry points at its number, so the value is the one held at the time of the dump.
        for (const auto& s : layer->stateNumbers()) state[s.name] = *s.value;
        j["state"] = state;
    }
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const engine::Node* child : node->children()) children.push_back(dumpNode(child));
    j["children"] = children;
    return j;
}

std::string runningScreenClass() {
    auto* scene = engine::Director::instance().runningScene();
    if (!scene) return {};
    auto* layer = scene->screenLayer();
    return layer ? layer->screenClass() : "";
}

nlohmann::ordered_json dumpRunningScene() {
    auto& director = engine::Director::instance();
    nlohmann::ordered_json j;
    // Rounded to whole microseconds: 1.23456789 becomes 1.234568.
    j["t"] = std::round(director.time() * 1e6) / 1e6;  // as in the event log
    j["scene"] = runningScreenClass();
    auto* scene = director.runningScene();
    j["root"] = scene ? dumpNode(scene) : nlohmann::ordered_json(nullptr);
    return j;
}

bool writeDump(const std::string& path, std::string& error) {
    std::ofstream out(path);
    if (out) out << dumpRunningScene().dump(2) << '\n';
    // Tested again after the write, so a failed open and a write error the stream has noticed give
    // the same message.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace driver
