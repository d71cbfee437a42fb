#include "engine/render/TreeDrawing.h"

#include "engine/scene/Node.h"

namespace engine {

void drawTree(Node* node, Painter& painter, const AffineTransform& nodeToSurface,
              float inheritedOpacity) {
    if (!node || !node->isVisible()) return;
    const float displayed = node->opacity() / 255.f * inheritedOpacity;
    const float passedDown = node->cascadeOpacity() ? displayed : 1.f;
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        drawTree(children[i], painter, children[i]->toParentTransform().then(nodeToSurface),
                 passedDown);
    if (displayed > 0) node->draw(painter, nodeToSurface, displayed);
    for (; i < children.size(); ++i)
        drawTree(children[i], painter, children[i]->toParentTransform().then(nodeToSurface),
                 passedDown);
}

AffineTransform exactFit(Size design, Size surface) {
    if (design.width <= 0 || design.height <= 0) design = surface;
    const float sx = surface.width / design.width, sy = surface.height / design.height;
    return {sx, 0, 0, -sy, 0, surface.height};
}

}  // namespace engine
