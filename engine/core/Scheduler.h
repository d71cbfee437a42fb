#pragma once
// Timers per target node, keyed by name. Intervals fire one interval after scheduling (0: every
// frame). A target's timers can be paused; removing a target's timers is how they end with it.
// A timer callback may unschedule itself or others, schedule more, or destroy its node.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/TargetTable.h"

namespace engine {

class Node;

class Scheduler {
  public:
    using Fn = std::function<void(float dt)>;
    static constexpr unsigned kForever = ~0u;

    // repeats: how many further calls after the first (0 = once, kForever = until cancelled).
    // With a delay the first call comes after the delay, the others every interval; without,
    // the first comes one interval after scheduling. The same key replaces the old timer.
    // `paused` is the pause state of a target met for the first time (a node not yet running).
    void schedule(Node* target, const std::string& key, Fn fn, float interval, unsigned repeats,
                  float delay, bool paused = false);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pause(Node* target);
    void resume(Node* target);
    bool isPaused(const Node* target) const;
    void clear();

    // Advances every timer that is not paused. Timers added during a tick wait for the next.
    void tick(float dt);
    size_t timerCount() const;

    Scheduler();
    ~Scheduler();

  private:
    struct Timer;
    struct IsRemoved {
        bool operator()(const std::unique_ptr<Timer>& t) const;
    };
    // Heap cells: a callback's own timer stays put while it runs.
    using Table = TargetTable<std::unique_ptr<Timer>, IsRemoved>;
    Table table_;
    uint64_t tickId_ = 0;
};

}  // namespace engine
