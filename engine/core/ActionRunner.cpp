#include "engine/core/ActionRunner.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"

namespace engine {

ActionRunner::~ActionRunner() {
    for (Entry* e : order_) delete e;
}

ActionRunner::Entry* ActionRunner::entryFor(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionRunner::add(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->target()) {
        ENGINE_LOG_WARN("actions", "an action can run on one node at a time");
        return;
    }
    Entry* e = entryFor(target);
    if (!e) {
        e = new Entry;
        e->target = target;
        e->paused = paused;
        byTarget_.emplace(target, e);
        order_.push_back(e);
    }
    e->slots.push_back({RefPtr<Action>(action), frameOpen_ ? frame_ : 0});
    action->start(target);
}

void ActionRunner::dropSlot(Entry* e, size_t index) {
    RefPtr<Action> leaving = std::move(e->slots[index].action);
    e->slots[index].action = RefPtr<Action>();
    if (ticking_) {
        e->holes = needsCompact_ = true;
    } else {
        e->slots.erase(e->slots.begin() + long(index));
        if (e->slots.empty()) {
            byTarget_.erase(e->target);
            e->dead = needsCompact_ = true;
        }
    }
    leaving->stop();
}

void ActionRunner::remove(Action* action) {
    if (!action) return;
    Entry* e = entryFor(action->target());
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i)
        if (e->slots[i].action.get() == action) return dropSlot(e, i);
}

void ActionRunner::removeAll(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    Entry* e = it->second;
    byTarget_.erase(it);
    e->dead = needsCompact_ = true;
    std::vector<Slot> leaving;
    leaving.swap(e->slots);
    for (Slot& s : leaving)
        if (s.action) s.action->stop();
}

void ActionRunner::removeByTag(int tag, Node* target) {
    Entry* e = entryFor(target);
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i)
        if (e->slots[i].action && e->slots[i].action->tag() == tag) return dropSlot(e, i);
}

Action* ActionRunner::findByTag(int tag, const Node* target) const {
    const Entry* e = entryFor(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots)
        if (s.action && s.action->tag() == tag) return s.action.get();
    return nullptr;
}

size_t ActionRunner::count(const Node* target) const {
    const Entry* e = entryFor(target);
    if (!e) return 0;
    return size_t(std::count_if(e->slots.begin(), e->slots.end(),
                                [](const Slot& s) { return bool(s.action); }));
}

void ActionRunner::pause(Node* target) {
    if (Entry* e = entryFor(target)) e->paused = true;
}

void ActionRunner::resume(Node* target) {
    if (Entry* e = entryFor(target)) e->paused = false;
}

bool ActionRunner::isPaused(const Node* target) const {
    const Entry* e = entryFor(target);
    return e && e->paused;
}

void ActionRunner::clear() {
    byTarget_.clear();
    std::vector<RefPtr<Action>> leaving;
    for (Entry* e : order_) {
        for (Slot& s : e->slots)
            if (s.action) leaving.push_back(std::move(s.action));
        e->slots.clear();
        e->dead = true;
    }
    needsCompact_ = true;
    for (auto& a : leaving) a->stop();
    if (!ticking_) compact();
}

void ActionRunner::beginFrame() {
    ++frame_;
    frameOpen_ = true;
}

void ActionRunner::tick(float dt) {
    if (!frameOpen_) beginFrame();
    ticking_ = true;
    const size_t targets = order_.size();  // targets added during the tick wait
    for (size_t i = 0; i < targets; ++i) {
        Entry* e = order_[i];
        for (size_t j = 0; j < e->slots.size(); ++j) {
            if (e->dead || e->paused) break;  // a callback may end or pause its own target
            if (!e->slots[j].action || e->slots[j].born == frame_) continue;
            // Held while it steps: a callback may stop it or destroy its node.
            RefPtr<Action> action = e->slots[j].action;
            action->step(dt);
            if (!action->isDone() || !action->target()) continue;
            if (e->slots[j].action == action) {
                e->slots[j].action = RefPtr<Action>();
                e->holes = needsCompact_ = true;
            }
            action->stop();
        }
    }
    ticking_ = false;
    frameOpen_ = false;
    compact();
}

void ActionRunner::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (Entry* e : order_) {
        if (!e->holes || e->dead) continue;
        e->holes = false;
        std::erase_if(e->slots, [](const Slot& s) { return !s.action; });
        if (e->slots.empty()) {
            auto it = byTarget_.find(e->target);
            if (it != byTarget_.end() && it->second == e) byTarget_.erase(it);
            e->dead = true;
        }
    }
    std::erase_if(order_, [](Entry* e) {
        if (!e->dead) return false;
        delete e;
        return true;
    });
}

}  // namespace engine
