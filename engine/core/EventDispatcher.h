#pragma once
// Delivers touches and keys to listeners. Single-touch listeners are asked first, then
// multi-touch listeners. Dispatch can be switched off as a whole (transitions do that).
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Listeners.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchPoint {
    int id;
    Vec2 view;  // design points, origin top left
};

class EventDispatcher {
  public:
    // The listener lives while registered and while `node` (if any) is alive.
    void addWithSceneGraphPriority(Listener* listener, Node* node);
    void addWithFixedPriority(Listener* listener, int priority);
    void remove(Listener* listener);
    void removeAllFor(Node* node);  // called when a node is destroyed
    void clear();

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(int keyCode, bool pressed);
    // Ends every active touch with cancelled (a scene change or the app leaving the screen).
    void cancelAllTouches();
    size_t activeTouches() const { return touches_.size(); }
    size_t listenerCount() const { return listeners_.size(); }

  private:
    // The listeners that may get the event now, in the order they are asked; with `claimed`,
    // single-touch listeners only when they claimed one of those touches.
    std::vector<RefPtr<Listener>> ordered(bool touch, const std::vector<RefPtr<Touch>>* claimed);
    void numberRunningTree();  // stamps the running tree's nodes in drawing order
    void deliver(TouchPhase phase, const std::vector<RefPtr<Touch>>& touches);
    void forgetClaims(int touchId);
    static bool stillListening(const Listener* l);
    std::vector<RefPtr<Listener>> listeners_;
    std::map<int, RefPtr<Touch>> touches_;
    bool enabled_ = true;
    uint64_t visitStamp_ = 0;
    uint32_t visited_ = 0;
    std::vector<uint32_t> slots_;  // scratch for ordering, kept to save allocations
};

}  // namespace engine
