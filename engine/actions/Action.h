#pragma once
// Actions change a node over time. Each starts from the node's state at the moment it starts
// (not when it was made); a zero duration completes at once on its first step.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    virtual void start(Node* target);   // binds the target and captures the starting state
    virtual void step(float dt) = 0;    // advances by dt seconds
    virtual bool isDone() const = 0;
    virtual void stop();                // unbinds the target; the node stays where it is
    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;  // not retained: the node owns its actions
    int tag_ = -1;
};

// An action with a known duration; sequences and spawns are made of these.
class TimedAction : public Action {
public:
    float duration() const { return duration_; }
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_ && started_; }
    // Sets the state at progress t in [0, 1].
    virtual void update(float t) = 0;
    float elapsed() const { return elapsed_; }

protected:
    explicit TimedAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
    float elapsed_ = 0;
    bool started_ = false;
    bool firstStep_ = true;
};

}  // namespace engine
