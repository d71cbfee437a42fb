/*
 * Turns touch points and key codes into calls on listener handlers. dispatchTouches keeps one
 * Touch per finger id in touches_ from its beginning to its end, and deliver passes it to the
 * listeners that ordered() picks and sorts. A single-touch listener whose `began` returns true
 * claims the touch and gets its later phases; multi-touch listeners get the touches nobody
 * swallowed. Handlers may remove listeners or change scenes, so delivery walks a list of owned
 * references and checks each listener again before calling it.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// The node decides both when the listener is heard, which is only while the node runs, and its
// place in the order.
void EventDispatcher::addWithSceneGraphPriority(Listener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        ENGINE_LOG_WARN("events", "a listener can be registered once");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addWithFixedPriority(Listener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        ENGINE_LOG_WARN("events", "a listener can be registered once");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void EventDispatcher::remove(Listener* listener) {
    if (!listener || !listener->registered_) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const RefPtr<Listener>& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    RefPtr<Listener> leaving = std::move(*it);  // released after the list is consistent again
    listeners_.erase(it);
    listener->registered_ = false;
}

void EventDispatcher::removeAllFor(Node* node) {
    if (listeners_.empty()) return;
    // Holds the references until the list is consistent again: a listener destroyed inside
    // erase_if could run code that comes back to this dispatcher.
    std::vector<RefPtr<Listener>> leaving;
    std::erase_if(listeners_, [&](RefPtr<Listener>& l) {
        if (l->node_ != node) return false;
        l->registered_ = false;
        l->node_ = nullptr;
        leaving.push_back(std::move(l));
        return true;
    });
}

void EventDispatcher::clear() {
    std::vector<RefPtr<Listener>> leaving;
    leaving.swap(listeners_);
    for (auto& l : leaving) l->registered_ = false;
    // Touches still down are forgotten without a cancelled event.
    touches_.clear();
}

bool EventDispatcher::stillListening(const Listener* l) {
    // registered_ is tested first because remove() leaves node_ set, and the node of a removed
    // listener may no longer exist.
    return l->registered_ && l->enabled_ && (!l->node_ || l->node_->isRunning());
}

void EventDispatcher::numberRunningTree() {
    // A new stamp makes the numbers from earlier walks stale without visiting the nodes that hold
    // them.
    ++visitStamp_;
    visited_ = 0;
    Scene* root = Director::instance().runningScene();
    if (!root) return;
    // Drawing order: children with z < 0, the node, the rest.
    auto visit = [this](auto& self, Node* node) -> void {
        const std::vector<Node*>& children = node->children();
        size_t i = 0;
        // Relies on the children being sorted by z, since the loop stops at the first one that is
        // not negative. A node with children at z -1 and z 2 gives the numbers 0 for the first
        // child, 1 for the node and 2 for the other child.
        for (; i < children.size() && children[i]->localZOrder() < 0; ++i) self(self, children[i]);
        node->visitStamp_ = visitStamp_;
        node->visitIndex_ = visited_++;
        for (; i < children.size(); ++i) self(self, children[i]);
    };
    visit(visit, root);
}

// The result is fixed priorities below 0, then the scene graph, then fixed priorities from 0 up.
// `claimed` is null for keys and for touches that begin, where no claim exists yet to narrow the
// choice.
std::vector<RefPtr<Listener>> EventDispatcher::ordered(bool touch,
                                                       const std::vector<RefPtr<Touch>>* claimed) {
    // Which listeners may be asked: of the right kind, switched on, and for moves and ends only
    // single-touch listeners that claimed one of the touches.
    auto wanted = [&](const Listener* l) {
        // The two sides are equal exactly when the kind is wrong: a key listener for a touch, or a
        // touch listener for a key.
        if (!l->enabled_ || (l->kind_ == Listener::Kind::Key) == touch) return false;
        if (!claimed || l->kind_ != Listener::Kind::SingleTouch) return true;
        const auto* single = static_cast<const SingleTouchListener*>(l);
        for (const auto& t : *claimed)
            if (single->claimed_.count(t->id())) return true;
        return false;
    };
    std::vector<Listener*> graph, fixed;
    for (const auto& l : listeners_) {
        if (!wanted(l.get())) continue;
        (l->node_ ? graph : fixed).push_back(l.get());
    }
    std::vector<RefPtr<Listener>> out;
    // Leaves before the tree is numbered, which would visit every node of the running scene.
    if (graph.empty() && fixed.empty()) return out;
    out.reserve(graph.size() + fixed.size());

    // Fixed priorities: lower first, in order of registration among equals.
    std::stable_sort(fixed.begin(), fixed.end(), [](const Listener* a, const Listener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    });
    size_t f = 0;
    for (; f < fixed.size() && fixed[f]->fixedPriority_ < 0; ++f) out.emplace_back(fixed[f]);

    // Scene graph: topmost-drawn node first, by a counting sort over the drawing order (stable,
    // so listeners of one node keep their order of registration).
    if (!graph.empty()) {
        numberRunningTree();
        // Nodes outside the running tree keep an index from an earlier walk, which could lie
        // beyond the end of slots_.
        std::erase_if(graph, [this](const Listener* l) {
            return l->node_->visitStamp_ != visitStamp_ || !l->node_->isRunning();
        });
        slots_.assign(visited_, 0);
        // The index is reversed so that the node drawn last gets slot 0. With three nodes and
        // listeners A on node 2, B on node 0 and C on node 2, the counts are 2, 0, 1.
        for (const Listener* l : graph) ++slots_[visited_ - 1 - l->node_->visitIndex_];
        uint32_t sum = 0;
        // Turns counts into starting positions: 2, 0, 1 becomes 0, 2, 2. Below, A goes to 0 and
        // moves that slot on to 1, B goes to 2 and C to 1, giving A, C, B.
        for (uint32_t& c : slots_) sum += std::exchange(c, sum);
        const size_t base = out.size();
        out.resize(base + graph.size());
        for (Listener* l : graph) out[base + slots_[visited_ - 1 - l->node_->visitIndex_]++] = l;
    }
    for (; f < fixed.size(); ++f) out.emplace_back(fixed[f]);
    return out;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    std::vector<RefPtr<Touch>> touches;
    touches.reserve(points.size());
    for (const TouchPoint& p : points) {
        auto it = touches_.find(p.id);
        if (phase == TouchPhase::Began) {
            if (it != touches_.end()) {
                // A finger that went down again without lifting: the old touch is over.
                RefPtr<Touch> stale = it->second;
                // Taken out of the map before delivery, so a handler that leads to
                // cancelAllTouches does not cancel this touch a second time.
                touches_.erase(it);
                if (enabled_) deliver(TouchPhase::Cancelled, {stale});
                forgetClaims(p.id);
            }
            Touch* fresh = new Touch(p.id, p.view);
            RefPtr<Touch> held(fresh);
            // A new object starts with one reference and `held` adds a second; giving the first
            // back leaves the RefPtrs as the only owners.
            fresh->release();
            touches_[p.id] = held;
            touches.push_back(held);
        } else if (it != touches_.end()) {
            it->second->moveTo(p.view);
            touches.push_back(it->second);
            // `touches` keeps the object alive for the handlers after the map has let go of it.
            if (ending) touches_.erase(it);
        }
        // Moves and ends of touches never begun here (began while input was off) are dropped.
    }
    if (touches.empty()) return;
    // enabled_ stops only the delivery. The map is kept up to date either way, so touches are
    // still known when events are switched on again.
    if (enabled_) deliver(phase, touches);
    if (!ending) return;
    // deliver can end early when an event is stopped, leaving claims behind. A later touch with
    // the same id would then reach a listener that never accepted it.
    for (const auto& t : touches) forgetClaims(t->id());
}

void EventDispatcher::forgetClaims(int touchId) {
    // Also listeners that were not asked (switched off, or their node left the running scene).
    for (const auto& l : listeners_)
        if (l->kind_ == Listener::Kind::SingleTouch)
            static_cast<SingleTouchListener*>(l.get())->claimed_.erase(touchId);
}

void EventDispatcher::deliver(TouchPhase phase, const std::vector<RefPtr<Touch>>& touches) {
    const std::vector<RefPtr<Listener>> list =
        ordered(true, phase == TouchPhase::Began ? nullptr : &touches);
    if (list.empty()) return;
    Event event;
    std::vector<Touch*> unswallowed;
    unswallowed.reserve(touches.size());

    for (const auto& touch : touches) {
        bool swallowed = false;
        for (const auto& l : list) {
            if (l->kind_ != Listener::Kind::SingleTouch || !stillListening(l.get())) continue;
            auto* single = static_cast<SingleTouchListener*>(l.get());
            const int id = touch->id();
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                // A listener without a `began` handler cannot claim a touch, so it gets no later
                // phases either.
                if (single->began && single->began(touch.get(), &event)) {
                    single->claimed_.insert(id);
                    claimed = true;
                }
            } else if (single->claimed_.count(id)) {
                claimed = true;
                // The claim is dropped before the handler runs, and also when there is no handler
                // for this phase.
                if (phase != TouchPhase::Moved) single->claimed_.erase(id);
                auto& handler = phase == TouchPhase::Moved   ? single->moved
                                : phase == TouchPhase::Ended ? single->ended
                                                             : single->cancelled;
                if (handler) handler(touch.get(), &event);
            }
            // Stopping the event ends the whole delivery, including the remaining touches and the
            // multi-touch listeners.
            if (event.isStopped()) return;
            // Swallowing needs a claim: a listener that refused the touch lets it pass. Without
            // swallowing, several listeners can claim the same touch, and multi-touch listeners
            // get it too.
            if (claimed && single->swallowTouches) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) unswallowed.push_back(touch.get());
    }
    if (unswallowed.empty()) return;
    for (const auto& l : list) {
        if (l->kind_ != Listener::Kind::MultiTouch || !stillListening(l.get())) continue;
        auto* multi = static_cast<MultiTouchListener*>(l.get());
        auto& handler = phase == TouchPhase::Began   ? multi->began
                        : phase == TouchPhase::Moved ? multi->moved
                        : phase == TouchPhase::Ended ? multi->ended
                                                     : multi->cancelled;
        // Multi-touch handlers get the remaining touches together in one call, not one call for
        // each finger.
        if (handler) handler(unswallowed, &event);
        if (event.isStopped()) return;
    }
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    if (!enabled_) return;
    const std::vector<RefPtr<Listener>> list = ordered(false, nullptr);
    Event event;
    for (const auto& l : list) {
        if (!stillListening(l.get())) continue;
        // The cast holds because ordered(false, ...) lets only key listeners through.
        auto* key = static_cast<KeyListener*>(l.get());
        auto& handler = pressed ? key->pressed : key->released;
        if (handler) handler(keyCode, &event);
        if (event.isStopped()) return;
    }
}

void EventDispatcher::cancelAllTouches() {
    // Copied out first, because dispatchTouches erases from touches_ and would upset a loop over
    // it. Each touch is cancelled at its last known position.
    std::vector<TouchPoint> points;
    points.reserve(touches_.size());
    for (const auto& [id, touch] : touches_) points.push_back({id, touch->locationInView()});
    if (!points.empty()) dispatchTouches(TouchPhase::Cancelled, points);
}

}  // namespace engine
