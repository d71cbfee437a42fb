/*
 * Walks the node tree and answers where a node lies in the window and whether it can be seen or
 * touched. The searches by image go through one recursive walk, so their results share its order,
 * and reachableShowing filters them by visibility and position.
 */
#include "driver/NodeQuery.h"

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace driver {

// Relies on the children being sorted by z: with z of -1, 0 and 2, the first is visited before
// `root` and the other two after it. `visit` must not add or remove children, as the list is read
// in place.
void forEachInDrawingOrder(engine::Node* root, const std::function<void(engine::Node*)>& visit) {
    if (!root) return;
    const auto& children = root->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        forEachInDrawingOrder(children[i], visit);
    visit(root);
    for (; i < children.size(); ++i) forEachInDrawingOrder(children[i], visit);
}

engine::Rect windowBox(const engine::Node* node) {
    engine::Rect local{{0, 0}, node->contentSize()};
    return node->toWorldTransform().applyToRect(local);
}

engine::Rect windowRect() { return {{0, 0}, engine::Director::instance().windowSize()}; }

bool visibleWithAncestors(const engine::Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

bool reachable(const engine::Node* node) {
    return visibleWithAncestors(node) && windowRect().containsPoint(windowBox(node).center());
}

bool onScreen(const engine::Node* node) {
    if (!visibleWithAncestors(node)) return false;
    engine::Rect box = windowBox(node), win = windowRect();
    // strict overlap: a box that only touches the window's edge shows nothing
    return box.maxX() > win.minX() && box.minX() < win.maxX() && box.maxY() > win.minY() &&
           box.minY() < win.maxY();
}

std::vector<engine::Node*> nodesShowing(engine::Node* root, const std::string& image) {
    std::vector<engine::Node*> found;
    forEachInDrawingOrder(root, [&](engine::Node* n) {
        if (n->imageName() == image) found.push_back(n);
    });
    return found;
}

engine::Node* reachableShowing(engine::Node* root, const std::string& image, int k) {
    // Only reachable nodes lower `k`: if the first of three is hidden, k = 2 finds the third. A
    // `k` below 1 finds nothing.
    for (engine::Node* n : nodesShowing(root, image))
        if (reachable(n) && --k == 0) return n;
    return nullptr;
}

engine::Node* runningRoot() { return engine::Director::instance().runningScene(); }

}  // namespace driver
