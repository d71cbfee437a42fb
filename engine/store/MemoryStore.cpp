/*
 * Keeps the entries in a hash map that lasts as long as the object; reads and listings are copies,
 * so a later set does not change them.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

std::optional<StoreValue> MemoryStore::get(const std::string& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::vector<std::string>> MemoryStore::keys() {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [key, value] : entries_) out.push_back(key);
    return out;
}

void MemoryStore::set(const std::string& key, const StoreValue& value) { entries_[key] = value; }

}  // namespace engine
