/*
 * Keeps a list of actions for each target node in table_ and steps them once a frame. add() stores
 * and starts an action, tick() steps it and drops it when done, and the remove methods take it out
 * earlier. Callbacks can change a list while tick() walks it, so an action removed during a tick
 * leaves an empty slot behind, and code that reads the slots has to allow for null.
 */
#include "engine/core/ActionRunner.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"

namespace engine {

ActionRunner::ActionRunner() = default;
ActionRunner::~ActionRunner() = default;

void ActionRunner::add(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->target()) {
        ENGINE_LOG_WARN("actions", "an action can run on one node at a time");
        return;
    }
    Table::Entry& e = table_.findOrAdd(target, paused);
    // frame_ is at least 1 once a frame has opened, so 0 never matches it: an action added between
    // frames steps in the next tick, while one added by a timer in frame 5 gets born 5 and first
    // steps in frame 6.
    e.items.push_back({RefPtr<Action>(action), frameOpen_ ? frame_ : 0});
    action->start(target);
}

void ActionRunner::dropSlot(Table::Entry& e, size_t index) {
    // Keeps the action alive until stop() returns, since the slot may hold the last reference.
    RefPtr<Action> leaving = std::move(e.items[index].action);
    e.items[index].action = RefPtr<Action>();
    // Erasing during a tick would shift the indexes tick() is using.
    if (table_.ticking()) {
        table_.markHoles(e);
    } else {
        e.items.erase(e.items.begin() + long(index));
        if (e.items.empty()) table_.drop(e.target);
    }
    leaving->stop();
}

void ActionRunner::remove(Action* action) {
    if (!action) return;
    Table::Entry* e = table_.find(action->target());
    if (!e) return;
    for (size_t i = 0; i < e->items.size(); ++i)
        if (e->items[i].action.get() == action) return dropSlot(*e, i);
}

void ActionRunner::removeAll(Node* target) {
    Table::Entry* e = table_.drop(target);
    if (!e) return;
    std::vector<Slot> leaving;
    leaving.swap(e->items);
    for (Slot& s : leaving)
        if (s.action) s.action->stop();
}

void ActionRunner::removeByTag(int tag, Node* target) {
    Table::Entry* e = table_.find(target);
    if (!e) return;
    for (size_t i = 0; i < e->items.size(); ++i)
        if (e->items[i].action && e->items[i].action->tag() == tag) return dropSlot(*e, i);
}

Action* ActionRunner::findByTag(int tag, const Node* target) const {
    const Table::Entry* e = table_.find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->items)
        if (s.action && s.action->tag() == tag) return s.action.get();
    return nullptr;
}

size_t ActionRunner::count(const Node* target) const {
    const Table::Entry* e = table_.find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->items.begin(), e->items.end(),
                                [](const Slot& s) { return bool(s.action); }));
}

void ActionRunner::pause(Node* target) { table_.pause(target); }
void ActionRunner::resume(Node* target) { table_.resume(target); }
bool ActionRunner::isPaused(const Node* target) const { return table_.isPaused(target); }

void ActionRunner::clear() {
    std::vector<RefPtr<Action>> leaving;
    for (const auto& [target, e] : table_.byTarget()) {
        for (Slot& s : e->items)
            if (s.action) leaving.push_back(std::move(s.action));
        e->items.clear();
    }
    // By now the slots are empty, so code called from stop() finds none of the old actions.
    table_.dropAll();
    for (auto& a : leaving) a->stop();
    table_.compact();
}

void ActionRunner::beginFrame() {
    ++frame_;
    frameOpen_ = true;
}

void ActionRunner::tick(float dt) {
    // Without a beginFrame() call the frame opens here, so actions added by callbacks still wait
    // for the next tick.
    if (!frameOpen_) beginFrame();
    table_.tick([&](Table::Entry& e, size_t j) {
        if (!e.items[j].action || e.items[j].born == frame_) return;
        // Held while it steps: a callback may stop it or destroy its node.
        RefPtr<Action> action = e.items[j].action;
        action->step(dt);
        if (!action->isDone() || !action->target()) return;
        if (e.items[j].action == action) {
            e.items[j].action = RefPtr<Action>();
            table_.markHoles(e);
        }
        action->stop();
    });
    frameOpen_ = false;
}

}  // namespace engine
