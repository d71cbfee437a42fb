#pragma once
// The kinds of actions the game uses, and short factory functions for each. Every factory
// returns an autoreleased action; `node->runAction(...)` keeps it.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class Sprite;

class MoveTo : public TimedAction {
  public:
    MoveTo(float duration, Vec2 to) : TimedAction(duration), to_(to) {}
    void start(Node* target) override;
    void update(float t) override;

  private:
    Vec2 from_, to_;
};

class ScaleTo : public TimedAction {
  public:
    ScaleTo(float duration, float sx, float sy) : TimedAction(duration), endX_(sx), endY_(sy) {}
    void start(Node* target) override;
    void update(float t) override;

  protected:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Turns the shortest way to the given angle.
class RotateTo : public TimedAction {
  public:
    RotateTo(float duration, float degrees) : TimedAction(duration), to_(degrees) {}
    void start(Node* target) override;
    void update(float t) override;

  private:
    float from_ = 0, to_, delta_ = 0;
};

class RotateBy : public TimedAction {
  public:
    RotateBy(float duration, float degrees) : TimedAction(duration), delta_(degrees) {}
    void start(Node* target) override;
    void update(float t) override;

  private:
    float from_ = 0, delta_;
};

class FadeTo : public TimedAction {
  public:
    FadeTo(float duration, uint8_t opacity) : TimedAction(duration), to_(opacity) {}
    void start(Node* target) override;
    void update(float t) override;

  private:
    uint8_t from_ = 255, to_;
};

// Moves to a point in `jumps` hops of the given height.
class JumpTo : public TimedAction {
  public:
    JumpTo(float duration, Vec2 to, float height, int jumps)
        : TimedAction(duration), to_(to), height_(height), jumps_(jumps) {}
    void start(Node* target) override;
    void update(float t) override;

  private:
    Vec2 from_, to_;
    float height_;
    int jumps_;
};

class Delay : public TimedAction {
  public:
    explicit Delay(float seconds) : TimedAction(seconds) {}
    void update(float) override {}
};

class Call : public TimedAction {
  public:
    explicit Call(std::function<void()> fn) : TimedAction(0), fn_(std::move(fn)) {}
    void start(Node* target) override;
    void update(float t) override;

  private:
    std::function<void()> fn_;
    bool called_ = false;
};

class FlipX : public TimedAction {
  public:
    explicit FlipX(bool flipped) : TimedAction(0), flipped_(flipped) {}
    void update(float t) override;

  private:
    bool flipped_;
};

class Sequence : public TimedAction {
  public:
    explicit Sequence(std::vector<RefPtr<TimedAction>> steps);
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    void stop() override;

  private:
    std::vector<RefPtr<TimedAction>> steps_;
    size_t current_ = 0;
    double currentStart_ = 0;  // where the current step begins, for update(t)
};

class Spawn : public TimedAction {
  public:
    explicit Spawn(std::vector<RefPtr<TimedAction>> parts);
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    void stop() override;

  private:
    std::vector<RefPtr<TimedAction>> parts_;
};

// Runs the inner action `times` times in a row.
class Repeat : public TimedAction {
  public:
    Repeat(TimedAction* inner, int times);
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    void stop() override;

  private:
    RefPtr<TimedAction> inner_;
    int times_;
    int done_ = 0;
};

class RepeatForever : public Action {
  public:
    explicit RepeatForever(TimedAction* inner) : inner_(inner) {}
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    RefPtr<TimedAction> inner_;
};

// Wraps an action and remaps its progress.
class Eased : public TimedAction {
  public:
    enum class Curve { BounceOut, EaseOut };
    Eased(TimedAction* inner, Curve curve, float rate = 1);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    static float apply(Curve curve, float rate, float t);

  private:
    RefPtr<TimedAction> inner_;
    Curve curve_;
    float rate_;
};

// The card-turning camera orbit: the node turns about its vertical axis from `angleZ` by
// `deltaAngleZ` degrees; drawn as a horizontal squash of cos(angle).
class OrbitFlip : public TimedAction {
  public:
    OrbitFlip(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
              float angleX, float deltaAngleX);
    void start(Node* target) override;
    void update(float t) override;

  private:
    float angleZ_, deltaAngleZ_;
};

// Plays image files one after the other on a sprite; played a finite number of times it stays
// on its last frame.
struct FrameAnimation {
    std::vector<std::string> files;
    float delayPerFrame = 0.1f;
    int loops = 1;
    bool restoreOriginalFrame = false;
};

class Animate : public TimedAction {
  public:
    explicit Animate(FrameAnimation animation);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    const FrameAnimation& animation() const { return animation_; }

  private:
    FrameAnimation animation_;
    std::string originalFile_;
    Sprite* sprite_ = nullptr;  // the target when it is a sprite
    int shown_ = -1;
};

// Factories: short names for building action trees in screen code.
namespace act {
MoveTo* moveTo(float duration, Vec2 to);
ScaleTo* scaleTo(float duration, float s);
ScaleTo* scaleTo(float duration, float sx, float sy);
RotateTo* rotateTo(float duration, float degrees);
RotateBy* rotateBy(float duration, float degrees);
FadeTo* fadeIn(float duration);
FadeTo* fadeOut(float duration);
FadeTo* fadeTo(float duration, uint8_t opacity);
JumpTo* jumpTo(float duration, Vec2 to, float height, int jumps);
Delay* delay(float seconds);
Call* call(std::function<void()> fn);
FlipX* flipX(bool flipped);
Sequence* sequence(std::initializer_list<TimedAction*> steps);
Spawn* spawn(std::initializer_list<TimedAction*> parts);
Repeat* repeat(TimedAction* inner, int times);
RepeatForever* repeatForever(TimedAction* inner);
Eased* bounceOut(TimedAction* inner);
Eased* easeOut(TimedAction* inner, float rate);
OrbitFlip* orbitFlip(float duration, float radius, float deltaRadius, float angleZ,
                     float deltaAngleZ, float angleX, float deltaAngleX);
Animate* animate(FrameAnimation animation);
}  // namespace act

}  // namespace engine
