/*
 * Walks a node tree depth first, carrying transform and opacity down to the children; drawTree()
 * is the same walk with a visitor that draws, so both meet the same nodes in the same order.
 */
#include "engine/render/TreeDrawing.h"

#include "engine/scene/Node.h"

namespace engine {

void visitDraws(Node* node, const AffineTransform& nodeToSurface, const DrawVisitor& visit,
                float inheritedOpacity) {
    if (!node || !node->isVisible()) return;
    const float displayed = node->opacity() / 255.f * inheritedOpacity;
    const float passedDown = node->cascadeOpacity() ? displayed : 1.f;
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        visitDraws(children[i], children[i]->toParentTransform().then(nodeToSurface), visit,
                   passedDown);
    // A node at opacity 0 is passed over, yet its children are still walked: they inherit 0 if it
    // cascades and 1 if it does not.
    if (displayed > 0) visit(node, nodeToSurface, displayed);
    for (; i < children.size(); ++i)
        visitDraws(children[i], children[i]->toParentTransform().then(nodeToSurface), visit,
                   passedDown);
}

void drawTree(Node* node, Painter& painter, const AffineTransform& nodeToSurface,
              float inheritedOpacity) {
    visitDraws(
        node, nodeToSurface,
        [&](Node* n, const AffineTransform& toSurface, float opacity) {
            n->draw(painter, toSurface, opacity);
        },
        inheritedOpacity);
}

AffineTransform exactFit(Size design, Size surface) {
    if (design.width <= 0 || design.height <= 0) design = surface;
    const float sx = surface.width / design.width, sy = surface.height / design.height;
    // The negative y scale flips the axis: with 320 points on 640 pixels, y = 0 lands at 640 and y
    // = 320 at 0.
    return {sx, 0, 0, -sy, 0, surface.height};
}

}  // namespace engine
