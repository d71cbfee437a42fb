#pragma once
// Where the key-value store (engine/store/KeyValueStore.h) keeps its entries. A new place is a
// new file beside this one: MemoryStore.h, FileStore.h (a JSON file), HostStore.h (the host's).
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using StoreValue = std::variant<bool, int, float, std::string>;

class StoreBackend {
  public:
    virtual ~StoreBackend() = default;
    virtual std::optional<StoreValue> get(const std::string& key) = 0;
    virtual void set(const std::string& key, const StoreValue& value) = 0;
    virtual void flush() = 0;
    // Between these (they may nest) a backend whose every save is costly may hold flushes back
    // and save once at the end: a file, rewritten whole each time. The default saves at each
    // flush, as the host's store must, since the host reads the same entries.
    virtual void beginBatch() {}
    virtual void endBatch() {}
    // Every key, in no order; nothing when this backend cannot list them (a host without the
    // method), so a caller that needs a listing must bound its own search.
    virtual std::optional<std::vector<std::string>> keys() { return std::nullopt; }
};

}  // namespace engine
