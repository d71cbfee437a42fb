#pragma once
// The root of a node tree shown by the director: window-sized, at the origin.
#include "engine/scene/Node.h"

namespace engine {

class Layer;

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
    // The first child that is a screen layer (screenClass() not empty), or null.
    Layer* screenLayer() const;
};

}  // namespace engine
