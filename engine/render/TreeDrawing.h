#pragma once
// Visits a node tree in drawing order: children with z < 0, the node, then the other children
// (the node's children() are already in that order). Invisible nodes hide their subtree.
// A node's displayed opacity is its own, times its parent's displayed opacity when the parent
// cascades opacity.
#include <functional>

#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Painter;

// `nodeToSurface` maps `node`'s own coordinates to surface pixels; `inheritedOpacity` is what
// the parent passes down (1 when it does not cascade).
void drawTree(Node* node, Painter& painter, const AffineTransform& nodeToSurface,
              float inheritedOpacity = 1);

// The same walk without drawing: `visit` gets each node that would be drawn, in drawing order,
// with its transform to the surface and its displayed opacity (above 0).
using DrawVisitor = std::function<void(Node*, const AffineTransform&, float)>;
void visitDraws(Node* node, const AffineTransform& nodeToSurface, const DrawVisitor& visit,
                float inheritedOpacity = 1);

// Points (origin bottom left, y up) over a pixel surface of the given size (origin top left):
// the design canvas stretched over the whole surface.
AffineTransform exactFit(Size design, Size surfacePixels);

}  // namespace engine
