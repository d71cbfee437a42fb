#include "app/EntryAction.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {

constexpr float kShakeStep = 0.03f;

// The shake's 16 offsets in units of (a, b), a = W / 768 and b = H / 1024 (W x H the design
// size); the last one is the starting place.
const Vec2 kShakeOffsets[] = {
    {3, 3},  {0, -4}, {-5, 0}, {3, 1}, {3, 3},  {0, -5}, {-5, 0}, {3, 3},
    {0, -4}, {-5, 0}, {3, 3},  {3, 3}, {0, -4}, {-5, 0}, {3, 3},  {0, 0},
};

void moveBack(Node* node, Vec2 away, float duration, float delay) {
    const Vec2 home = node->position();
    node->setPosition(home + away);
    node->runAction(
        act::sequence({act::delay(delay), act::bounceOut(act::moveTo(duration, home))}));
}

void shake(Node* node, float delay, Size window) {
    const Vec2 home = node->position();
    const float a = window.width / 768, b = window.height / 1024;
    std::vector<RefPtr<TimedAction>> steps{act::delay(delay)};
    for (Vec2 offset : kShakeOffsets)
        steps.emplace_back(act::moveTo(kShakeStep, {home.x + offset.x * a, home.y + offset.y * b}));
    // Interpolation may leave a rounding error on the last move: the shake ends exactly in place.
    steps.emplace_back(act::call([node, home] { node->setPosition(home); }));
    auto* sequence = new Sequence(std::move(steps));
    sequence->autorelease();
    node->runAction(sequence);
}

}  // namespace

void Entry_Action::EntryAction(Node* node, float duration, float delay, int kind) {
    if (!node) return;
    // Design units (1024 x 768): the distances stay the same on a surface of any pixel size.
    const Size window = Director::instance().windowSize();
    const float lift = window.height * 1024 / 768;
    switch (kind) {
        case DropIn:
            moveBack(node, {0, lift}, duration, delay);
            break;
        case RiseIn:
            moveBack(node, {0, -lift}, duration, delay);
            break;
        case FromLeft:
            moveBack(node, {-window.width, 0}, duration, delay);
            break;
        case FromRight:
            moveBack(node, {window.width, 0}, duration, delay);
            break;
        case Pulse: {
            const float m = (window.height / 768 + window.width / 1024) / 2;
            node->runAction(act::sequence(
                {act::delay(delay), act::scaleTo(duration, 0.8f * m), act::scaleTo(duration, m)}));
            break;
        }
        case Shake:
            shake(node, delay, window);
            break;
        default:
            break;
    }
}

namespace app {

void slideIn(Node* node, float duration, float delay, bool fromLeft, float sx) {
    const float distance = kSlideDistance * sx;
    moveBack(node, {fromLeft ? -distance : distance, 0}, duration, delay);
}

}  // namespace app
