/*
 * Keeps the target and clock that other actions build on: start() binds and rewinds, step() adds
 * frame time and passes the clamped progress to update().
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::start(Node* target) {
    target_ = target;
    ++generation_;
}

void Action::stop() { target_ = nullptr; }

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    started_ = true;
    firstStep_ = true;
}

// Without the firstStep_ test a zero duration would count as done before its update() ever ran.
bool TimedAction::isDone() const {
    return started_ && !firstStep_ && elapsed_ >= double(duration_) - kTimeEpsilon;
}

double TimedAction::progress() const {
    if (elapsed_ >= double(duration_) - kTimeEpsilon) return 1;
    return elapsed_ <= 0 ? 0 : elapsed_ / duration_;
}

void TimedAction::step(float dt) {
    firstStep_ = false;
    elapsed_ += dt;
    update(float(progress()));
}

}  // namespace engine
