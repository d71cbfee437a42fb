#pragma once
// The persistent key-value store: typed get with a default, set, flush. The front end traces
// writes ("store" events); a backend (StoreBackend.h) keeps the entries: in memory, in a JSON
// file, or the host's.
#include <memory>
#include <string>

#include "engine/store/StoreBackend.h"

namespace engine {

class KeyValueStore {
  public:
    KeyValueStore();  // in memory until a backend is set
    void setBackend(std::unique_ptr<StoreBackend> backend);
    StoreBackend& backend() { return *backend_; }

    // A missing key, or one stored with another type, reads as the default.
    bool getBool(const std::string& key, bool fallback = false);
    int getInt(const std::string& key, int fallback = 0);
    float getFloat(const std::string& key, float fallback = 0);
    std::string getString(const std::string& key, const std::string& fallback = {});
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void flush();
    // While a batch is open, each flush is traced and reaches the backend as always; a backend
    // that may (a file) saves once, when the outermost batch closes: a start that writes and
    // flushes six settings rewrites the file once (see StoreBackend::beginBatch).
    class Batch {
      public:
        explicit Batch(KeyValueStore& store) : store_(store) { store_.backend().beginBatch(); }
        ~Batch() { store_.backend().endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        KeyValueStore& store_;
    };
    // Every key, when the backend can list them.
    std::optional<std::vector<std::string>> keys() { return backend_->keys(); }

  private:
    void set(const std::string& key, const StoreValue& value);
    std::unique_ptr<StoreBackend> backend_;
};

}  // namespace engine
