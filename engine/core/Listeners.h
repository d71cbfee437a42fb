#pragma once
// Input listeners. A listener is registered either with a node (scene-graph priority: asked
// topmost-drawn node first, only while the node is in the running scene and not paused) or with
// a fixed priority (lower first; negative before all scene-graph listeners, positive after).
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

class Node;

class Listener : public Ref {
  public:
    enum class Kind { SingleTouch, MultiTouch, Key };
    Kind kind() const { return kind_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }
    int fixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

  protected:
    explicit Listener(Kind kind) : kind_(kind) {}

  private:
    friend class EventDispatcher;
    Kind kind_;
    Node* node_ = nullptr;  // scene-graph priority when set
    int fixedPriority_ = 0;
    bool enabled_ = true;
    bool registered_ = false;
};

// One touch at a time: only touches claimed by `began` (returns true) get moved, ended and
// cancelled. A swallowing listener hides claimed touches from later listeners.
class SingleTouchListener : public Listener {
  public:
    static SingleTouchListener* create();
    SingleTouchListener() : Listener(Kind::SingleTouch) {}
    std::function<bool(Touch*, Event*)> began;
    std::function<void(Touch*, Event*)> moved;
    std::function<void(Touch*, Event*)> ended;
    std::function<void(Touch*, Event*)> cancelled;
    bool swallowTouches = false;

    bool hasClaimed(const Touch* t) const { return claimed_.count(t->id()) > 0; }
    bool hasClaimedId(int touchId) const { return claimed_.count(touchId) > 0; }

  private:
    friend class EventDispatcher;
    std::unordered_set<int> claimed_;
};

// All touches of an event at once; touches a single-touch listener swallowed are left out.
class MultiTouchListener : public Listener {
  public:
    static MultiTouchListener* create();
    MultiTouchListener() : Listener(Kind::MultiTouch) {}
    std::function<void(const std::vector<Touch*>&, Event*)> began;
    std::function<void(const std::vector<Touch*>&, Event*)> moved;
    std::function<void(const std::vector<Touch*>&, Event*)> ended;
    std::function<void(const std::vector<Touch*>&, Event*)> cancelled;
};

class KeyListener : public Listener {
  public:
    static KeyListener* create();
    KeyListener() : Listener(Kind::Key) {}
    static constexpr int kBackKey = 6;
    std::function<void(int keyCode, Event*)> pressed;
    std::function<void(int keyCode, Event*)> released;
};

}  // namespace engine
