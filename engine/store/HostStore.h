#pragma once
// The key-value store on a JVM host: every entry lives in the host, so the host reads and writes
// the same entries as the game. Calls static methods of org.lumora.lib.LumoraStore:
//   String typeOf(String key)  "bool", "int", "float", "string", or null when missing
//   boolean getBool(String) / int getInt(String) / float getFloat(String) / String
//   getString(String) void putBool(String, boolean) / putInt(String, int) / putFloat(String, float)
//   void putString(String, String) / void flush() / String[] keys() (optional)
// A host without the class (or a method) reads as an empty store and ignores writes.
// Main thread only, like the rest of the store.
#include "engine/store/StoreBackend.h"

namespace engine {

class HostStore : public StoreBackend {
  public:
    static constexpr const char* kClass = "org/lumora/lib/LumoraStore";
    std::optional<StoreValue> get(const std::string& key) override;
    void set(const std::string& key, const StoreValue& value) override;
    void flush() override;
    std::optional<std::vector<std::string>> keys() override;  // String[] keys(), when present
};

}  // namespace engine
