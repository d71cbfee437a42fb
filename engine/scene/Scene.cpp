/*
 * Builds a node sized to the director's window as read in init, and searches its direct children,
 * in order, for the first layer with a non-empty screen class.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"

namespace engine {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    setAnchorPoint({0.5f, 0.5f});
    setAnchorIgnoredForPosition(true);
    setContentSize(Director::instance().windowSize());
    return true;
}

Layer* Scene::screenLayer() const {
    for (Node* child : children()) {
        auto* layer = dynamic_cast<Layer*>(child);
        if (layer && layer->screenClass()[0] != '\0') return layer;
    }
    return nullptr;
}

}  // namespace engine
