#pragma once
// Entry animations shared by several screens.
#include <cstddef>

#include "engine/scene/Sprite.h"

class Entry_Action {
  public:
    enum Kind { DropIn = 0, RiseIn = 1, FromLeft = 2, FromRight = 3, Pulse = 4, Shake = 5 };
    // Starts the entry animation of `kind` on the node (a sprite or a menu button); kinds outside
    // 0..5 do nothing.
    //   0-3: moved away (up, down, left, right), then after `delay` back over `duration`,
    //        bouncing;
    //   4:   after `delay`, scale to 0.8 of the mean window scale and back, `duration` each;
    //   5:   after `delay`, 16 small moves of 0.03 s that end exactly where it started
    //        (`duration` is not used).
    static void EntryAction(engine::Node* node, float duration, float delay, int kind);
};

namespace app {

constexpr float kSlideDistance = 500;  // design units, times sx
// The two-way slide-in: the node is moved 500 x sx to the left (`fromLeft`) or to the right,
// then, after `delay`, moves back over `duration` with bounce-out easing.
void slideIn(engine::Node* node, float duration, float delay, bool fromLeft, float sx);

}  // namespace app
