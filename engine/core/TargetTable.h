#pragma once
// Per-target bookkeeping shared by the scheduler and the action runner: one entry per node, kept
// in order of first use so a tick is stable, each with its own pause. While a tick runs, a
// callback may remove items, drop or pause targets, or add new ones; removed items and dropped
// entries stay in place (marked) until the tick ends and the table is compacted.
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Node;

// Item: what is kept per target (a timer, an action slot). `IsRemoved` tells a removed item.
template <class Item, class IsRemoved>
class TargetTable {
  public:
    struct Entry {
        const Node* target = nullptr;
        std::vector<Item> items;
        bool paused = false;
        bool dead = false;   // dropped; freed at the next compaction
        bool holes = false;  // some items were removed
    };

    TargetTable() = default;
    ~TargetTable() {
        for (Entry* e : order_) delete e;
    }
    TargetTable(const TargetTable&) = delete;
    TargetTable& operator=(const TargetTable&) = delete;

    Entry* find(const Node* target) const {
        auto it = byTarget_.find(target);
        return it == byTarget_.end() ? nullptr : it->second;
    }

    // `paused` is the pause state of a target met for the first time (a node not yet running).
    Entry& findOrAdd(const Node* target, bool paused) {
        if (Entry* e = find(target)) return *e;
        auto* e = new Entry;
        e->target = target;
        e->paused = paused;
        byTarget_.emplace(target, e);
        order_.push_back(e);
        return *e;
    }

    // Forgets the target; its entry (and items) are freed at the next compaction.
    Entry* drop(const Node* target) {
        auto it = byTarget_.find(target);
        if (it == byTarget_.end()) return nullptr;
        Entry* e = it->second;
        byTarget_.erase(it);
        e->dead = needsCompact_ = true;
        return e;
    }

    // Every entry dropped at once.
    void dropAll() {
        byTarget_.clear();
        for (Entry* e : order_) e->dead = true;
        needsCompact_ = true;
    }

    void markHoles(Entry& e) { e.holes = needsCompact_ = true; }

    void pause(const Node* target) {
        if (Entry* e = find(target)) e->paused = true;
    }
    void resume(const Node* target) {
        if (Entry* e = find(target)) e->paused = false;
    }
    bool isPaused(const Node* target) const {
        const Entry* e = find(target);
        return e && e->paused;
    }

    bool ticking() const { return ticking_; }
    size_t targetCount() const { return byTarget_.size(); }
    const std::unordered_map<const Node*, Entry*>& byTarget() const { return byTarget_; }

    // Calls step(entry, index) for every item of every running target that existed when the
    // tick began, then compacts. Indexes, not references: a step may add items to its entry.
    template <class Step>
    void tick(Step step) {
        ticking_ = true;
        const size_t targets = order_.size();  // targets added during the tick wait
        for (size_t i = 0; i < targets; ++i) {
            Entry* e = order_[i];
            for (size_t j = 0; j < e->items.size(); ++j) {
                if (e->dead || e->paused) break;  // a step may end or pause its own target
                step(*e, j);
            }
        }
        ticking_ = false;
        compact();
    }

    // Frees removed items and dropped entries; a target left without items is forgotten (a later
    // use makes a new entry). Removed items are destroyed after they leave the vector, so their
    // destructors may call back into the table.
    void compact() {
        if (!needsCompact_ || ticking_) return;
        needsCompact_ = false;
        IsRemoved isRemoved;
        for (size_t i = 0; i < order_.size(); ++i) {
            Entry* e = order_[i];
            if (!e->holes && !e->dead) continue;
            std::vector<Item> gone;
            std::erase_if(e->items, [&](Item& item) {
                if (!isRemoved(item)) return false;
                gone.push_back(std::move(item));
                return true;
            });
            e->holes = false;
            if (e->items.empty() && !e->dead) {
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

  private:
    std::unordered_map<const Node*, Entry*> byTarget_;
    std::vector<Entry*> order_;  // targets in order of first use
    bool ticking_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
