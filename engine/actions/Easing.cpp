/*
 * Bends the progress handed to a wrapped action: update passes t through apply before the inner
 * action sees it, while start and stop reach it unbent.
 */
#include <cmath>

#include "engine/actions/Actions.h"

namespace engine {

// A null inner gives a zero duration, and start, update and stop then skip the forwarding.
Eased::Eased(TimedAction* inner, Curve curve, float rate)
    : TimedAction(inner ? inner->duration() : 0), inner_(inner), curve_(curve), rate_(rate) {}

void Eased::start(Node* target) {
    TimedAction::start(target);
    if (inner_) inner_->start(target);
}

void Eased::update(float t) {
    if (inner_) inner_->update(apply(curve_, rate_, t));
}

void Eased::stop() {
    if (inner_) inner_->stop();
    TimedAction::stop();
}

float Eased::apply(Curve curve, float rate, float t) {
    switch (curve) {
        case Curve::EaseOut:
            // With rate 2, t = 0.25 becomes 0.5; a rate of zero or less leaves progress linear and
            // avoids dividing by zero.
            return rate > 0 ? std::pow(t, 1 / rate) : t;
        case Curve::BounceOut: {
            // Four parabolic arcs of decreasing height, the last one landing at 1.
            constexpr float k = 7.5625f, d = 2.75f;
            if (t < 1 / d) return k * t * t;
            if (t < 2 / d) {
                // Centres the parabola on this arc's low point: at t = 1.5/d the result is 0.75,
                // and at both ends 0.5/d away it is 1, so the arcs join.
                t -= 1.5f / d;
                return k * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return k * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return k * t * t + 0.984375f;
        }
    }
    return t;
}

}  // namespace engine
