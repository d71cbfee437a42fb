#pragma once
// Opacity steps of the foam and bubble pictures. They never wrap: a step down stops at 0 and a
// step up at 255, whatever the picture's opacity is (also while a fade is changing it).
#include <algorithm>
#include <cstdint>

#include "engine/scene/Node.h"

namespace home {

inline void raiseOpacity(engine::Node* node, int by) {
    node->setOpacity(static_cast<uint8_t>(std::min(255, node->opacity() + by)));
}

inline void lowerOpacity(engine::Node* node, int by) {
    node->setOpacity(static_cast<uint8_t>(std::max(0, node->opacity() - by)));
}

}  // namespace home
