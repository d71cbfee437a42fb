#pragma once
// Finding nodes the way scripts name them: by the image they show, in drawing order.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace driver {

// Visits `root` and its descendants in drawing order (children with z < 0 before their
// parent, the others after it).
void forEachInDrawingOrder(engine::Node* root, const std::function<void(engine::Node*)>& visit);

// The node's bounding box in window (world) points.
engine::Rect windowBox(const engine::Node* node);
engine::Rect windowRect();
// The node and all its ancestors are visible.
bool visibleWithAncestors(const engine::Node* node);
// What a finger can reach: visible with its ancestors, bounding-box centre inside the window.
bool reachable(const engine::Node* node);
// Seen on screen: visible with its ancestors and its box overlaps the window.
bool onScreen(const engine::Node* node);

// Nodes under `root` showing `image`, in drawing order.
std::vector<engine::Node*> nodesShowing(engine::Node* root, const std::string& image);
// The k-th (from 1) reachable node showing `image`, or null.
engine::Node* reachableShowing(engine::Node* root, const std::string& image, int k = 1);

// The running scene (null before the first scene).
engine::Node* runningRoot();

}  // namespace driver
