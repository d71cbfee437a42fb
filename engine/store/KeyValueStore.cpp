/*
 * Puts typed access and write tracing in front of one replaceable backend. Reads go straight to
 * the backend and are narrowed to the requested type; the typed setters meet in one private set,
 * which traces and then stores.
 */
#include "engine/store/KeyValueStore.h"

#include <cmath>
#include <limits>

#include "engine/base/Trace.h"
#include "engine/store/MemoryStore.h"

namespace engine {

KeyValueStore::KeyValueStore() : backend_(std::make_unique<MemoryStore>()) {}

// The pointer is never left null, since the other methods use it unchecked. Entries in the old
// backend are not carried over, and references from backend() end with it.
void KeyValueStore::setBackend(std::unique_ptr<StoreBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<MemoryStore>();
}

namespace {

// Types must match exactly: a stored int 1 read through getFloat gives the fallback, not 1.0. The
// result is a copy, so it outlives the temporary optional.
template <class T>
T typedOr(const std::optional<StoreValue>& value, const T& fallback) {
    if (!value) return fallback;
    const T* typed = std::get_if<T>(&*value);
    return typed ? *typed : fallback;
}

// The names follow the order of StoreValue's alternatives; index 2 is float.
const char* typeName(const StoreValue& value) {
    static const char* const kNames[] = {"bool", "int", "float", "string"};
    return kNames[value.index()];
}

nlohmann::json traceValue(const StoreValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            // JSON has no NaN or infinity; the event log shows them as text.
            if constexpr (std::is_same_v<T, float>)
                if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
            return v;
        },
        value);
}

}  // namespace

bool KeyValueStore::getBool(const std::string& key, bool fallback) {
    return typedOr(backend_->get(key), fallback);
}

int KeyValueStore::getInt(const std::string& key, int fallback) {
    return typedOr(backend_->get(key), fallback);
}

float KeyValueStore::getFloat(const std::string& key, float fallback) {
    return typedOr(backend_->get(key), fallback);
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) {
    return typedOr(backend_->get(key), fallback);
}

void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }
void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }
void KeyValueStore::setFloat(const std::string& key, float value) { set(key, value); }
void KeyValueStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void KeyValueStore::set(const std::string& key, const StoreValue& value) {
    // Checked first so that no JSON is built when tracing is off.
    if (tracing())
        trace(
            "store",
            {{"op", "set"}, {"key", key}, {"type", typeName(value)}, {"value", traceValue(value)}});
    backend_->set(key, value);
}

void KeyValueStore::flush() {
    if (tracing()) trace("store", {{"op", "flush"}});
    backend_->flush();
}

}  // namespace engine
