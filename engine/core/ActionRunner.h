#pragma once
// Runs the actions of every node, per target, with per-target pause. Actions may stop, start
// or destroy nodes from their callbacks while the runner steps them.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/core/TargetTable.h"

namespace engine {

class Action;
class Node;

class ActionRunner {
  public:
    // Starts the action on the target now. `paused` is the pause state of a target met for the
    // first time (a node not yet running).
    void add(Action* action, Node* target, bool paused);
    void remove(Action* action);
    void removeAll(Node* target);
    void removeByTag(int tag, Node* target);
    Action* findByTag(int tag, const Node* target) const;
    size_t count(const Node* target) const;
    void pause(Node* target);
    void resume(Node* target);
    bool isPaused(const Node* target) const;
    void clear();
    // Opens a frame: actions added from now until the end of the next tick (by timers or by
    // other actions' callbacks) take their first step in the following frame.
    void beginFrame();
    // Steps every running action once; finished actions are stopped and dropped.
    void tick(float dt);
    size_t targetCount() const { return table_.targetCount(); }

    ActionRunner();
    ~ActionRunner();

  private:
    struct Slot {
        RefPtr<Action> action;  // null once removed (freed at the next compaction)
        uint64_t born = 0;      // the frame it was added in, when added during a frame
    };
    struct IsRemoved {
        bool operator()(const Slot& s) const { return !s.action; }
    };
    using Table = TargetTable<Slot, IsRemoved>;
    void dropSlot(Table::Entry& e, size_t index);
    Table table_;
    uint64_t frame_ = 0;
    bool frameOpen_ = false;
};

}  // namespace engine
