#pragma once
// Entries in memory only: the store before a backend is set, and for tests and headless runs.
#include <unordered_map>

#include "engine/store/StoreBackend.h"

namespace engine {

class MemoryStore : public StoreBackend {
  public:
    std::optional<StoreValue> get(const std::string& key) override;
    void set(const std::string& key, const StoreValue& value) override;
    void flush() override {}
    std::optional<std::vector<std::string>> keys() override;

  private:
    std::unordered_map<std::string, StoreValue> entries_;
};

}  // namespace engine
