/*
 * Gives nodes their timed changes: simple actions capture a starting value in start() and work
 * from it in update(), while containers drive other actions. A container can be driven by step()
 * with frame times, handing leftover time on, or by update() with a progress when a wrapper such
 * as an easing is in charge. A child may run a callback that stops or restarts its container, so
 * the loops in both check target_ and generation_ before they go on to another child. The
 * factories at the end return autoreleased objects, which someone must retain for them to last.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Sprite.h"

namespace engine {
namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Null entries are dropped, so a caller may pass an optional step as null. The RefPtrs keep the
// rest alive for as long as the container holds them.
std::vector<RefPtr<TimedAction>> collect(std::initializer_list<TimedAction*> list) {
    std::vector<RefPtr<TimedAction>> out;
    out.reserve(list.size());
    for (TimedAction* a : list)
        if (a) out.emplace_back(a);
    return out;
}

// Summed in double so that many short steps do not pile up float rounding.
float sumOfDurations(const std::vector<RefPtr<TimedAction>>& steps) {
    double total = 0;
    for (const auto& s : steps) total += s->duration();
    return float(total);
}

float longestDuration(const std::vector<RefPtr<TimedAction>>& parts) {
    float longest = 0;
    for (const auto& p : parts) longest = std::max(longest, p->duration());
    return longest;
}

template <class T, class... Args>
T* autoreleased(Args&&... args) {
    T* action = new T(std::forward<Args>(args)...);
    action->autorelease();
    return action;
}

}  // namespace

// --- simple kinds ----------------------------------------------------------------------------

void MoveTo::start(Node* target) {
    TimedAction::start(target);
    from_ = target->position();
}

void MoveTo::update(float t) {
    target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

void ScaleTo::start(Node* target) {
    TimedAction::start(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

void RotateTo::start(Node* target) {
    TimedAction::start(target);
    // From 350 to 10 degrees the remainder of -340 is 20, so the node turns on to 370 and not back
    // by 340. The final rotation therefore matches to_ only up to whole turns.
    from_ = std::fmod(target->rotation(), 360.0f);
    // The shortest way: a turn of at most half a circle either way.
    delta_ = std::remainder(to_ - from_, 360.0f);
}

void RotateTo::update(float t) { target_->setRotation(from_ + delta_ * t); }

void RotateBy::start(Node* target) {
    TimedAction::start(target);
    // Not reduced to one circle as in RotateTo: the turn is relative, so a delta of 720 really
    // goes round twice.
    from_ = target->rotation();
}

void RotateBy::update(float t) { target_->setRotation(from_ + delta_ * t); }

void FadeTo::start(Node* target) {
    TimedAction::start(target);
    from_ = target->opacity();
}

void FadeTo::update(float t) {
    // Rounded and not cut off: halfway from 0 to 255 is 127.5 and gives 128.
    target_->setOpacity(uint8_t(std::lround(lerp(float(from_), float(to_), t))));
}

void JumpTo::start(Node* target) {
    TimedAction::start(target);
    from_ = target->position();
}

void JumpTo::update(float t) {
    // Each hop is a parabola of the given height over an equal share of the time.
    const int jumps = std::max(jumps_, 1);
    // hop is how far the current jump has come. With 2 jumps and t = 0.25 it is 0.5, so the lift
    // is height * 4 * 0.5 * 0.5, the full height; at t = 0.5 the node is back on the straight
    // line.
    const float hop = std::fmod(t * float(jumps), 1.0f);
    const float lift = t >= 1 ? 0 : height_ * 4 * hop * (1 - hop);
    target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t) + lift);
}

void Call::start(Node* target) {
    TimedAction::start(target);
    // Armed again on every start, so a repeated call runs once in each round.
    called_ = false;
}

void Call::update(float) {
    if (called_) return;
    // Set before the call, because fn_ may restart this action and the flag that start() clears
    // must then stay cleared.
    called_ = true;
    if (fn_) fn_();
}

void FlipX::update(float) { target_->setFlippedX(flipped_); }

// --- Sequence --------------------------------------------------------------------------------

Sequence::Sequence(std::vector<RefPtr<TimedAction>> steps)
    : TimedAction(sumOfDurations(steps)), steps_(std::move(steps)) {}

// Only the first step starts here. Each later one starts when its turn comes, so it captures the
// state its predecessor left behind.
void Sequence::start(Node* target) {
    TimedAction::start(target);
    current_ = 0;
    currentStart_ = 0;
    if (!steps_.empty()) steps_[0]->start(target);
}

void Sequence::step(float dt) {
    firstStep_ = false;
    elapsed_ += dt;
    // Remembered so that a restart from inside a child shows as a changed number, even though
    // target_ is set again by then.
    const unsigned run = generation_;
    // Time left over when a step ends goes on into the next one in the same frame, so a delay
    // of 1 s followed by a call runs the call on the frame that reaches 1 s.
    double remaining = dt;
    // With steps of 0.3 s and 1 s, a dt of 0.5 finishes the first and gives the second the
    // remaining 0.2. A step without duration completes even when nothing remains.
    while (current_ < steps_.size()) {
        TimedAction* s = steps_[current_].get();
        s->step(float(remaining));
        if (!target_ || generation_ != run) return;  // a callback stopped or restarted us
        if (!s->isDone()) return;
        remaining = s->leftover();
        currentStart_ += s->duration();
        s->stop();
        if (++current_ < steps_.size()) steps_[current_]->start(target_);
    }
}

// Asks whether the steps are used up, not the clock, so the sequence cannot end before its last
// step has. An empty one is done after its first step.
bool Sequence::isDone() const { return started_ && !firstStep_ && current_ >= steps_.size(); }

void Sequence::update(float t) {
    // Driven by a wrapper (easing): play the steps up to the time t stands for.
    firstStep_ = false;
    // With steps of 1 s and 3 s, t = 0.5 stands for 2 s: the first is set to its end and the
    // second to 1/3. Finished steps are not played backwards if a curve lets t fall again.
    const double now = double(t) * duration_;
    const unsigned run = generation_;
    while (current_ < steps_.size()) {
        TimedAction* s = steps_[current_].get();
        const double local = now - currentStart_;
        // At t = 1 everything left is finished whatever the rounding, and a step without duration
        // counts as reached, which also keeps the division below from dividing by zero.
        const bool reached =
            t >= 1 || s->duration() <= 0 || local >= double(s->duration()) - kTimeEpsilon;
        if (!reached) {
            s->update(float(std::max(0.0, local) / s->duration()));
            return;
        }
        s->update(1);
        if (!target_ || generation_ != run) return;
        currentStart_ += s->duration();
        s->stop();
        if (++current_ < steps_.size()) steps_[current_]->start(target_);
    }
}

void Sequence::stop() {
    // Finished steps were stopped as they ended and later ones never started, so only the current
    // one needs it.
    if (current_ < steps_.size()) steps_[current_]->stop();
    TimedAction::stop();
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn::Spawn(std::vector<RefPtr<TimedAction>> parts)
    : TimedAction(longestDuration(parts)), parts_(std::move(parts)) {}

void Spawn::start(Node* target) {
    TimedAction::start(target);
    // All parts start together, so each captures the node as it was before any of them changed it.
    for (auto& p : parts_) p->start(target);
}

void Spawn::step(float dt) {
    firstStep_ = false;
    elapsed_ += dt;
    const unsigned run = generation_;
    for (auto& p : parts_) {
        // A shorter part is left alone once it is done, while the longer ones run on.
        if (p->isDone()) continue;
        p->step(dt);
        if (!target_ || generation_ != run) return;
    }
}

bool Spawn::isDone() const {
    if (!started_ || firstStep_) return false;
    // Every part must report its own end; with no parts this holds after the first step.
    return std::all_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->isDone(); });
}

void Spawn::update(float t) {
    firstStep_ = false;
    const double now = double(t) * duration_;
    const unsigned run = generation_;
    for (auto& p : parts_) {
        const float d = p->duration();
        // A 1 s part in a 2 s spawn is halfway at t = 0.25 and at its end from t = 0.5 on. It then
        // gets 1 again on each later update, so a part must bear that; Call does so with its flag.
        p->update(d <= 0 || now >= d ? 1.0f : float(now / d));
        if (!target_ || generation_ != run) return;
    }
}

void Spawn::stop() {
    for (auto& p : parts_) p->stop();
    TimedAction::stop();
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat::Repeat(TimedAction* inner, int times)
    : TimedAction(inner ? inner->duration() * float(std::max(times, 0)) : 0),
      inner_(inner),
      times_(inner ? std::max(times, 0) : 0) {}

void Repeat::start(Node* target) {
    TimedAction::start(target);
    done_ = 0;
    // The constructor makes times_ zero when there is no inner action, so a positive count also
    // means inner_ is not null.
    if (times_ > 0) inner_->start(target);
}

void Repeat::step(float dt) {
    firstStep_ = false;
    elapsed_ += dt;
    const unsigned run = generation_;
    double remaining = dt;
    while (done_ < times_) {
        inner_->step(float(remaining));
        if (!target_ || generation_ != run) return;
        if (!inner_->isDone()) return;
        // Read before the restart below, which sets the inner clock back to zero.
        remaining = inner_->leftover();
        inner_->stop();
        if (++done_ < times_) inner_->start(target_);
    }
}

bool Repeat::isDone() const { return started_ && !firstStep_ && done_ >= times_; }

void Repeat::update(float t) {
    firstStep_ = false;
    if (times_ == 0) return;
    // With 3 rounds and t = 0.5 this is 1.5: one round is finished and the second is set to 0.5.
    const double round = double(t) * times_;
    const int whole = t >= 1 ? times_ : std::min(times_, int(std::floor(round + kTimeEpsilon)));
    const unsigned run = generation_;
    while (done_ < whole) {
        // Each round is played to its very end before the next starts, so relative turns add up in
        // full even when one update jumps over several rounds.
        inner_->update(1);
        if (!target_ || generation_ != run) return;
        inner_->stop();
        if (++done_ < times_) inner_->start(target_);
    }
    // The slack above can count a round a hair early, which would make the difference negative;
    // hence the clamp to 0.
    if (done_ < times_) inner_->update(float(std::max(0.0, round - done_)));
}

void Repeat::stop() {
    if (done_ < times_) inner_->stop();
    TimedAction::stop();
}

// --- RepeatForever ---------------------------------------------------------------------------

void RepeatForever::start(Node* target) {
    Action::start(target);
    if (inner_) inner_->start(target);
}

void RepeatForever::step(float dt) {
    if (!inner_) return;
    const unsigned run = generation_;
    double remaining = dt;
    // One long frame may hold several rounds: with an inner action of 0.1 s and a dt of 0.25, two
    // rounds end and the third begins with 0.05.
    for (;;) {
        inner_->step(float(remaining));
        if (!target_ || generation_ != run) return;
        if (!inner_->isDone()) return;
        remaining = inner_->leftover();
        inner_->stop();
        inner_->start(target_);
        // An inner action without duration goes round once per frame, not endlessly.
        if (inner_->duration() <= TimedAction::kTimeEpsilon) return;
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

// --- OrbitFlip -------------------------------------------------------------------------------

OrbitFlip::OrbitFlip(float duration, float, float, float angleZ, float deltaAngleZ, float, float)
    : TimedAction(duration), angleZ_(angleZ), deltaAngleZ_(deltaAngleZ) {}

void OrbitFlip::start(Node* target) { TimedAction::start(target); }

void OrbitFlip::update(float t) {
    // The factor is the cosine of the angle: 1 at 0 degrees, 0.5 at 60, 0 at 90 and -1 at 180,
    // where the node is turned over.
    const double degrees = double(angleZ_) + double(deltaAngleZ_) * t;
    target_->setOrbitSquash(float(std::cos(degrees * std::numbers::pi / 180.0)));
}

// --- Animate ---------------------------------------------------------------------------------

namespace {
// Loops below 1 count as one, as in update(): 4 files at 0.1 s with 2 loops last 0.8 s.
float animationDuration(const FrameAnimation& a) {
    return float(a.files.size()) * a.delayPerFrame * float(std::max(a.loops, 1));
}
}  // namespace

Animate::Animate(FrameAnimation animation)
    : TimedAction(animationDuration(animation)), animation_(std::move(animation)) {}

void Animate::start(Node* target) {
    TimedAction::start(target);
    // On a node that is no sprite this is null; the action then changes nothing but still takes
    // its time.
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFile_ = sprite_ ? sprite_->imageName() : std::string();
    // No frame has this index, so the first update always sets a texture.
    shown_ = -1;
}

void Animate::update(float t) {
    const int frames = int(animation_.files.size());
    if (!sprite_ || frames == 0) return;
    const int total = frames * std::max(animation_.loops, 1);
    // Frame i shows from i delays on; the end of the run shows the last frame.
    const int index = std::min(total - 1, int(std::floor(double(t) * total + 1e-4)));
    const int frame = index % frames;
    // Several updates can fall within one delay; the texture is set only when the frame changes.
    if (frame == shown_) return;
    shown_ = frame;
    sprite_->setTexture(animation_.files[size_t(frame)]);
}

void Animate::stop() {
    // Only a finished run touches the sprite here: an animation stopped mid-way may belong to a
    // sprite being destroyed.
    if (sprite_ && animation_.restoreOriginalFrame && isDone() && !originalFile_.empty())
        sprite_->setTexture(originalFile_);
    // The pointer is not retained, so it must not outlive the run.
    sprite_ = nullptr;
    TimedAction::stop();
}

// --- factories -------------------------------------------------------------------------------

namespace act {
MoveTo* moveTo(float duration, Vec2 to) { return autoreleased<MoveTo>(duration, to); }
ScaleTo* scaleTo(float duration, float s) { return autoreleased<ScaleTo>(duration, s, s); }
ScaleTo* scaleTo(float duration, float sx, float sy) {
    return autoreleased<ScaleTo>(duration, sx, sy);
}
RotateTo* rotateTo(float duration, float degrees) {
    return autoreleased<RotateTo>(duration, degrees);
}
RotateBy* rotateBy(float duration, float degrees) {
    return autoreleased<RotateBy>(duration, degrees);
}
// Fades start from the node's present opacity, so a node already at 255 shows no change here; set
// it to 0 first for a visible fade in.
FadeTo* fadeIn(float duration) { return autoreleased<FadeTo>(duration, uint8_t(255)); }
FadeTo* fadeOut(float duration) { return autoreleased<FadeTo>(duration, uint8_t(0)); }
FadeTo* fadeTo(float duration, uint8_t opacity) { return autoreleased<FadeTo>(duration, opacity); }
JumpTo* jumpTo(float duration, Vec2 to, float height, int jumps) {
    return autoreleased<JumpTo>(duration, to, height, jumps);
}
Delay* delay(float seconds) { return autoreleased<Delay>(seconds); }
Call* call(std::function<void()> fn) { return autoreleased<Call>(std::move(fn)); }
FlipX* flipX(bool flipped) { return autoreleased<FlipX>(flipped); }
// The steps run in list order, and the sequence's duration is their sum.
Sequence* sequence(std::initializer_list<TimedAction*> steps) {
    return autoreleased<Sequence>(collect(steps));
}
// The parts run side by side, and the longest one sets the duration.
Spawn* spawn(std::initializer_list<TimedAction*> parts) {
    return autoreleased<Spawn>(collect(parts));
}
Repeat* repeat(TimedAction* inner, int times) { return autoreleased<Repeat>(inner, times); }
// The result is no TimedAction, so it cannot be a step of a sequence or a part of a spawn; run it
// on its own.
RepeatForever* repeatForever(TimedAction* inner) { return autoreleased<RepeatForever>(inner); }
Eased* bounceOut(TimedAction* inner) { return autoreleased<Eased>(inner, Eased::Curve::BounceOut); }
Eased* easeOut(TimedAction* inner, float rate) {
    return autoreleased<Eased>(inner, Eased::Curve::EaseOut, rate);
}
OrbitFlip* orbitFlip(float duration, float radius, float deltaRadius, float angleZ,
                     float deltaAngleZ, float angleX, float deltaAngleX) {
    return autoreleased<OrbitFlip>(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX,
                                   deltaAngleX);
}
Animate* animate(FrameAnimation animation) { return autoreleased<Animate>(std::move(animation)); }
}  // namespace act

}  // namespace engine
