#pragma once
// Timers per target node, keyed by name. Intervals fire one interval after scheduling (0: every
// frame). A target's timers can be paused; removing a target's timers is how they end with it.
// A timer callback may unschedule itself or others, schedule more, or destroy its node.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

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

  private:
    struct Timer;
    struct Entry;
    Entry* entryFor(const Node* target) const;
    void compact();
    std::unordered_map<const Node*, Entry*> byTarget_;
    std::vector<Entry*> order_;  // targets in order of first scheduling, for a stable tick
    bool ticking_ = false;
    bool needsCompact_ = false;
    uint64_t tickId_ = 0;

  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
};

}  // namespace engine
