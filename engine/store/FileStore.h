#pragma once
// The store as a JSON file. Writes are atomic: a temporary file beside it is written, synced and
// renamed over the old one, so a crash leaves the old file or the new one, never a torn one.
// A missing file is an empty store; a corrupt one is kept aside as "<name>.corrupt-<n>", reported
// once, and the store starts empty. A path that is not a regular file (a folder, a device, a
// pipe) is never read, moved, replaced or opened for writing: the store stays in memory only.
// A symbolic link to a store file is followed: the file it names is the one kept up to date.
// A save keeps the file's mode and owner (a new file is 0600, less as the umask says). A
// read-only file, or one in a read-only folder, is read and never replaced: one warning, and the
// run keeps its settings in memory. A file over kMaxBytes is not read; one nested deeper than
// kMaxDepth is corrupt. The same warning again is counted and its count given once, at the end.
#include <filesystem>
#include <unordered_map>

#include "engine/store/StoreBackend.h"

namespace engine {

class FileStore : public StoreBackend {
  public:
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr int kMaxDepth = 16;

    explicit FileStore(std::filesystem::path file);
    ~FileStore() override;
    // Why `file` cannot hold a store (it exists and is not a regular file, cannot be read or is
    // over kMaxBytes, or its folder is missing), or nothing when it can. Front doors ask before
    // they start.
    static std::optional<std::string> unusable(const std::filesystem::path& file);
    std::optional<StoreValue> get(const std::string& key) override;
    void set(const std::string& key, const StoreValue& value) override;
    void flush() override;  // writes only when something changed; in a batch, at its end
    void beginBatch() override { ++batchDepth_; }
    void endBatch() override;
    std::optional<std::vector<std::string>> keys() override;
    // Nothing is written there this run (not a store file, read-only, unreadable).
    bool memoryOnly() const { return memoryOnly_; }
    // Where a corrupt file was moved at load time, empty if none.
    const std::filesystem::path& corruptCopy() const { return corruptCopy_; }
    // For tests: later flushes stop after the temporary file is written and synced, before the
    // rename, as a crash at that point would.
    void simulateCrashBeforeRename(bool on) { crashBeforeRename_ = on; }

  private:
    void warn(const std::string& text);
    std::filesystem::path file_;
    std::string lastWarning_;
    int repeats_ = 0;
    int batchDepth_ = 0;
    std::filesystem::path corruptCopy_;
    std::unordered_map<std::string, StoreValue> entries_;
    bool dirty_ = false;
    bool crashBeforeRename_ = false;
    bool memoryOnly_ = false;
};

}  // namespace engine
