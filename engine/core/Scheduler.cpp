/*
 * Keeps timers per node in a table and fires them from tick(), which adds the frame time to the
 * timers of unpaused targets and calls those that are due. Callbacks may change the table while it
 * is being walked, so removal during a tick only sets a flag and the timers are freed once the
 * tick is over. Outside a tick, unschedule() destroys its timer at once.
 */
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

bool Scheduler::IsRemoved::operator()(const std::unique_ptr<Timer>& t) const { return t->removed; }

// Defined here because destroying the table needs the complete Timer type, which the header only
// declares.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Node* target, const std::string& key, Fn fn, float interval,
                         unsigned repeats, float delay, bool paused) {
    Table::Entry& e = table_.findOrAdd(target, paused);
    unschedule(target, key);
    auto t = std::make_unique<Timer>();
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeats = repeats;
    t->waitingForDelay = delay > 0;
    // tickId_ is at least 1 during a tick, so 0 never matches and a timer made between ticks takes
    // part in the next one.
    t->born = table_.ticking() ? tickId_ : 0;
    e.items.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    Table::Entry* e = table_.find(target);
    if (!e) return;
    for (size_t i = 0; i < e->items.size(); ++i) {
        Timer& t = *e->items[i];
        if (t.removed || t.key != key) continue;
        t.removed = true;
        if (table_.ticking()) {
            // It may be the timer whose callback is running: free it after the tick.
            table_.markHoles(*e);
        } else {
            // Moved out first, so the callback and what it holds are destroyed after the vector is
            // whole again.
            std::unique_ptr<Timer> leaving = std::move(e->items[i]);
            e->items.erase(e->items.begin() + long(i));
        }
        return;
    }
}

void Scheduler::unscheduleAll(Node* target) {
    Table::Entry* e = table_.drop(target);
    if (!e) return;
    for (auto& t : e->items) {
        t->removed = true;
        if (!table_.ticking()) t->fn = nullptr;  // let go of what the callbacks hold right away
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    const Table::Entry* e = table_.find(target);
    if (!e) return false;
    return std::any_of(e->items.begin(), e->items.end(),
                       [&](const auto& t) { return !t->removed && t->key == key; });
}

void Scheduler::pause(Node* target) { table_.pause(target); }
void Scheduler::resume(Node* target) { table_.resume(target); }
bool Scheduler::isPaused(const Node* target) const { return table_.isPaused(target); }

void Scheduler::clear() {
    for (const auto& [target, e] : table_.byTarget())
        for (auto& t : e->items) t->removed = true;
    table_.dropAll();
    table_.compact();
}

void Scheduler::tick(float dt) {
    ++tickId_;
    table_.tick([&](Table::Entry& e, size_t j) {
        Timer& t = *e.items[j];
        if (t.removed || t.born == tickId_) return;
        t.elapsed += dt;
        const double due = t.waitingForDelay ? t.delay : t.interval;
        if (t.elapsed < due - kEpsilon) return;
        const float given = float(t.interval == 0 && !t.waitingForDelay ? dt : t.elapsed);
        // The overshoot carries over: with interval 1 and frames of 0.4, the third frame reaches
        // 1.2, fires once and leaves 0.2. max() stops a call let through early by kEpsilon from
        // leaving a negative rest.
        t.elapsed = std::max(0.0, t.elapsed - due);
        t.waitingForDelay = false;
        ++t.calls;
        // Marked before the call, so the callback can schedule its own key again as a new timer.
        // With repeats 2, the third call is the last.
        if (t.repeats != kForever && t.calls > t.repeats) {
            t.removed = true;
            table_.markHoles(e);
        }
        t.fn(given);
    });
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& [target, e] : table_.byTarget())
        n += size_t(std::count_if(e->items.begin(), e->items.end(),
                                  [](const auto& t) { return !t->removed; }));
    return n;
}

}  // namespace engine
