#include "engine/store/MemoryStore.h"

namespace engine {

std::optional<StoreValue> MemoryStore::get(const std::string& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::set(const std::string& key, const StoreValue& value) { entries_[key] = value; }

}  // namespace engine
