#pragma once
// Actions change a node over time. Each starts from the node's state at the moment it starts
// (not when it was made); a zero duration completes at once on its first step. An action run
// between frames takes its first step, of a whole frame, in the next frame; one run during a frame
// (from a timer or another action's callback) takes it in the frame after, so either way an
// action of d seconds ends d seconds after it was run.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    virtual void start(Node* target);  // binds the target and captures the starting state
    virtual void step(float dt) = 0;   // advances by dt seconds
    virtual bool isDone() const = 0;
    virtual void stop();  // unbinds the target; the node stays where it is
    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

  protected:
    Node* target_ = nullptr;  // not retained: the node owns its actions
    int tag_ = -1;
    // Bumped by every start, so a container can tell that a callback restarted it mid-step.
    unsigned generation_ = 0;
};

// An action with a known duration; sequences and spawns are made of these.
class TimedAction : public Action {
  public:
    float duration() const { return duration_; }
    void start(Node* target) override;
    void step(float dt) override;
    // Done on the step that reaches the duration (a zero duration: on the first step).
    bool isDone() const override;
    // Sets the state at progress t in [0, 1].
    virtual void update(float t) = 0;
    float elapsed() const { return float(elapsed_); }
    // Time stepped past the end, handed on by sequences and repeats.
    double leftover() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0; }

    // Slack for float frame times summing to a duration (60 x 1/60 s must reach 1 s).
    static constexpr double kTimeEpsilon = 1e-6;

  protected:
    explicit TimedAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    double progress() const;  // elapsed / duration, clamped to [0, 1]
    float duration_;
    double elapsed_ = 0;  // double: long runs of float frame times must not drift
    bool started_ = false;
    bool firstStep_ = true;
};

}  // namespace engine
