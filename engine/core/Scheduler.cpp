#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Float frame times summed in double reach a threshold like 1 s on the right frame.
constexpr double kEpsilon = 1e-6;
}  // namespace

struct Scheduler::Timer {
    std::string key;
    Fn fn;
    double interval = 0, delay = 0, elapsed = 0;
    unsigned repeats = 0, calls = 0;
    bool waitingForDelay = false;
    bool removed = false;
    uint64_t born = 0;  // the tick it was added in (0: between ticks)
};

struct Scheduler::Entry {
    const Node* target = nullptr;
    std::vector<Timer*> timers;  // heap cells: a callback's own timer stays put while it runs
    bool paused = false;
    bool dead = false;   // the target's timers all ended; freed at the next compaction
    bool holes = false;  // some timers were removed
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Entry* e : order_) {
        for (Timer* t : e->timers) delete t;
        delete e;
    }
}

Scheduler::Entry* Scheduler::entryFor(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void Scheduler::schedule(Node* target, const std::string& key, Fn fn, float interval,
                         unsigned repeats, float delay, bool paused) {
    Entry* e = entryFor(target);
    if (!e) {
        e = new Entry;
        e->target = target;
        e->paused = paused;
        byTarget_.emplace(target, e);
        order_.push_back(e);
    }
    unschedule(target, key);
    auto* t = new Timer;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeats = repeats;
    t->waitingForDelay = delay > 0;
    t->born = ticking_ ? tickId_ : 0;
    e->timers.push_back(t);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    Entry* e = entryFor(target);
    if (!e) return;
    for (size_t i = 0; i < e->timers.size(); ++i) {
        Timer* t = e->timers[i];
        if (t->removed || t->key != key) continue;
        t->removed = true;
        if (ticking_) {
            // It may be the timer whose callback is running: free it after the tick.
            e->holes = needsCompact_ = true;
        } else {
            e->timers.erase(e->timers.begin() + long(i));
            delete t;
        }
        return;
    }
}

void Scheduler::unscheduleAll(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    Entry* e = it->second;
    byTarget_.erase(it);
    e->dead = needsCompact_ = true;
    for (Timer* t : e->timers) {
        t->removed = true;
        if (!ticking_) t->fn = nullptr;  // let go of what the callbacks hold right away
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    const Entry* e = entryFor(target);
    if (!e) return false;
    return std::any_of(e->timers.begin(), e->timers.end(),
                       [&](const Timer* t) { return !t->removed && t->key == key; });
}

void Scheduler::pause(Node* target) {
    if (Entry* e = entryFor(target)) e->paused = true;
}

void Scheduler::resume(Node* target) {
    if (Entry* e = entryFor(target)) e->paused = false;
}

bool Scheduler::isPaused(const Node* target) const {
    const Entry* e = entryFor(target);
    return e && e->paused;
}

void Scheduler::clear() {
    byTarget_.clear();
    for (Entry* e : order_) {
        e->dead = true;
        for (Timer* t : e->timers) t->removed = true;
    }
    needsCompact_ = true;
    if (!ticking_) compact();
}

void Scheduler::tick(float dt) {
    ++tickId_;
    ticking_ = true;
    const size_t targets = order_.size();  // targets added during the tick wait
    for (size_t i = 0; i < targets; ++i) {
        Entry* e = order_[i];
        for (size_t j = 0; j < e->timers.size(); ++j) {
            if (e->dead || e->paused) break;  // a callback may end or pause its own target
            Timer* t = e->timers[j];
            if (t->removed || t->born == tickId_) continue;
            t->elapsed += dt;
            const double due = t->waitingForDelay ? t->delay : t->interval;
            if (t->elapsed < due - kEpsilon) continue;
            const float given = float(t->interval == 0 && !t->waitingForDelay ? dt : t->elapsed);
            t->elapsed = std::max(0.0, t->elapsed - due);
            t->waitingForDelay = false;
            ++t->calls;
            if (t->repeats != kForever && t->calls > t->repeats) {
                t->removed = true;
                e->holes = needsCompact_ = true;
            }
            t->fn(given);
        }
    }
    ticking_ = false;
    compact();
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (Entry* e : order_) {
        if (!e->holes && !e->dead) continue;
        std::vector<Timer*> gone;
        std::erase_if(e->timers, [&](Timer* t) {
            if (t->removed) gone.push_back(t);
            return t->removed;
        });
        e->holes = false;
        if (e->timers.empty() && !e->dead) {
            // Forget a target without timers; a later schedule makes a new entry.
            auto it = byTarget_.find(e->target);
            if (it != byTarget_.end() && it->second == e) byTarget_.erase(it);
            e->dead = true;
        }
        for (Timer* t : gone) delete t;
    }
    std::erase_if(order_, [](Entry* e) {
        if (!e->dead) return false;
        delete e;
        return true;
    });
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& [target, e] : byTarget_)
        n += size_t(std::count_if(e->timers.begin(), e->timers.end(),
                                  [](const Timer* t) { return !t->removed; }));
    return n;
}

}  // namespace engine
