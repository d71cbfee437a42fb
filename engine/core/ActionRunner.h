#pragma once
// Runs the actions of every node, per target, with per-target pause.
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionRunner {
public:
    void add(Action* action, Node* target, bool paused);
    void remove(Action* action);
    void removeAll(Node* target);
    void removeByTag(int tag, Node* target);
    Action* findByTag(int tag, const Node* target) const;
    size_t count(const Node* target) const;
    void pause(Node* target);
    void resume(Node* target);
    void clear();
    // Steps every running action once; finished actions are stopped and dropped.
    void tick(float dt);

private:
    struct Entry {
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    std::unordered_map<const Node*, Entry> byTarget_;
    std::vector<const Node*> order_;
};

}  // namespace engine
