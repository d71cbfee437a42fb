#include "engine/store/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/FileRead.h"
#include "engine/base/Log.h"

// File layout: one object per key that keeps the type, so a float 1.0 reads back as a float:
//   {"Scale_Ratio": {"type": "float", "value": 1.0}, "SpineIndex": {"type": "int", "value": 1}}
// JSON has no NaN or infinity; such floats are written as "nan", "inf" or "-inf".

namespace engine {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kTag = "store";
constexpr const char* kTypeNames[] = {"bool", "int", "float", "string"};

json floatToJson(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}

std::optional<float> floatFromJson(const json& v) {
    if (v.is_number()) return v.get<float>();
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

json toJson(const StoreValue& value) {
    json entry = {{"type", kTypeNames[value.index()]}};
    std::visit(
        [&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                entry["value"] = floatToJson(v);
            else
                entry["value"] = v;
        },
        value);
    return entry;
}

std::optional<StoreValue> fromJson(const json& entry) {
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") ||
        !entry.contains("value") || !entry["type"].is_string())
        return std::nullopt;
    const std::string& type = entry["type"].get_ref<const std::string&>();
    const json& v = entry["value"];
    if (type == "bool" && v.is_boolean()) return StoreValue(v.get<bool>());
    if (type == "int" && v.is_number_integer()) {
        if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max()))
            return std::nullopt;
        const int64_t n = v.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return StoreValue(int(n));
    }
    if (type == "float")
        if (auto f = floatFromJson(v)) return StoreValue(*f);
    if (type == "string" && v.is_string()) return StoreValue(v.get<std::string>());
    return std::nullopt;
}

// What kind of thing stands at `path` ("a folder", "a device", ...), or nothing when it is a
// regular file (after links) or nothing stands there.
std::optional<std::string> notARegularFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status) || fs::is_regular_file(status)) {
        // A dangling link is not missing: writing through it would make a file elsewhere.
        if (!fs::exists(status) && fs::is_symlink(fs::symlink_status(path, ec)))
            return "a link to nothing";
        return std::nullopt;
    }
    switch (status.type()) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a pipe";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        default:
            return "not a regular file";
    }
}

// Deeper than `limit` arrays and objects, outside strings. A store is two deep; asked before
// parsing, so a file of nothing but "[" is turned away without building anything.
bool deeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Whether this run may replace `path`: its mode must give someone write access and the system
// must let us write. The mode is asked too, since root may write anything: a file or folder
// its owner made read-only is left so, whoever runs the game.
bool writable(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// Opens a fresh temporary file for writing, never through a link or into a pipe or device
// left at that name.
int openTemporary(const fs::path& temp) {
    struct stat info {};
    if (::lstat(temp.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            errno = EEXIST;
            return -1;
        }
        ::unlink(temp.c_str());  // left by an interrupted flush
    }
    // Private until it is given the old file's mode: a new store is the player's alone.
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The entries, or nothing when the text is not a store file.
std::optional<std::unordered_map<std::string, StoreValue>> parse(const std::string& text) {
    if (deeperThan(text, FileStore::kMaxDepth)) return std::nullopt;
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    std::unordered_map<std::string, StoreValue> entries;
    for (const auto& [key, entry] : document.items()) {
        auto value = fromJson(entry);
        if (!value) return std::nullopt;
        entries.emplace(key, std::move(*value));
    }
    return entries;
}

fs::path firstFreeCorruptName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool syncDirectory(const fs::path& directory) {
    const int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::optional<std::string> FileStore::unusable(const fs::path& file) {
    if (auto kind = notARegularFile(file))
        return file.string() + " is " + *kind + ", not a store file";
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if (::access(file.c_str(), R_OK) != 0) return file.string() + ": " + errorText(errno);
        if (size_t(info.st_size) > kMaxBytes)
            return file.string() + " is larger than " + sizeText(kMaxBytes) +
                   ", the most a store file holds";
        return std::nullopt;
    }
    if (errno != ENOENT) return file.string() + ": " + errorText(errno);
    std::error_code ec;
    const fs::path folder = folderOf(file);
    if (!fs::is_directory(folder, ec)) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            return folder.string() + ": " + errorText(ec.value());
        return file.string() + ": its folder " + folder.string() + " does not exist";
    }
    return std::nullopt;
}

FileStore::FileStore(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (auto kind = notARegularFile(file_)) {
        memoryOnly_ = true;
        warn(file_.string() + " is " + *kind +
             ", not a store file; settings are kept in memory only");
        return;
    }
    // Through a link, the file it names is the store: replacing the link would cut it off.
    if (fs::is_symlink(fs::symlink_status(file_, ec))) {
        const fs::path target = fs::canonical(file_, ec);
        if (!ec) file_ = target;
    }
    const bool exists = fs::exists(fs::symlink_status(file_, ec));
    // Replacing needs a temporary file beside it and a rename in its folder.
    const bool folderWritable = writable(folderOf(file_));
    if (!exists) {
        if (!folderWritable) {
            memoryOnly_ = true;
            warn("cannot create " + file_.string() +
                 ": its folder is read-only; settings are kept in memory only");
        }
        return;  // first start: empty store
    }
    const bool fileReadOnly = !writable(file_);
    const FileText read = readBounded(file_, kMaxBytes, true);
    if (!read.ok) {
        // Too large to be a store, or unreadable: not ours to move or replace.
        memoryOnly_ = true;
        warn((read.tooLarge ? file_.string() + " is " + read.error
                            : "cannot read " + file_.string() + " (" + read.error + ")") +
             "; it is left as it is and settings are kept in memory only");
        return;
    }
    auto entries = parse(read.text);
    const std::string what = "not a valid store file";
    if (fileReadOnly || !folderWritable) {
        memoryOnly_ = true;
        if (entries) entries_ = std::move(*entries);
        warn(file_.string() + (fileReadOnly ? " is read-only" : ": its folder is read-only") +
             (entries ? "" : " and it is " + what + ", so the store starts empty") +
             "; it is left as it is and this run's settings are kept in memory only");
        return;
    }
    if (entries) {
        entries_ = std::move(*entries);
        return;
    }
    // Keep the damaged file for inspection instead of overwriting it with the next flush.
    const fs::path aside = firstFreeCorruptName(file_);
    fs::rename(file_, aside, ec);
    if (ec) {
        memoryOnly_ = true;
        warn(file_.string() + " is " + what + " and could not be moved aside (" + ec.message() +
             "); settings are kept in memory only");
        return;
    }
    corruptCopy_ = aside;
    warn(file_.string() + " is " + what + "; kept as " + aside.string() + ", starting empty");
}

FileStore::~FileStore() {
    if (repeats_ > 0) ENGINE_LOG_WARN(kTag, "%d more times: %s", repeats_, lastWarning_.c_str());
}

void FileStore::warn(const std::string& text) {
    if (text == lastWarning_) {
        ++repeats_;
        return;
    }
    if (repeats_ > 0) ENGINE_LOG_WARN(kTag, "%d more times: %s", repeats_, lastWarning_.c_str());
    ENGINE_LOG_WARN(kTag, "%s", text.c_str());
    lastWarning_ = text;
    repeats_ = 0;
}

std::optional<StoreValue> FileStore::get(const std::string& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::vector<std::string>> FileStore::keys() {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [key, value] : entries_) out.push_back(key);
    return out;
}

void FileStore::set(const std::string& key, const StoreValue& value) {
    auto [it, inserted] = entries_.try_emplace(key, value);
    if (!inserted) {
        // NaN never equals itself; compare bits so storing NaN again is no change.
        const bool same = it->second.index() == value.index() &&
                          (std::holds_alternative<float>(value)
                               ? std::memcmp(&std::get<float>(it->second), &std::get<float>(value),
                                             sizeof(float)) == 0
                               : it->second == value);
        if (same) return;
        it->second = value;
    }
    dirty_ = true;
}

void FileStore::endBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) flush();
}

void FileStore::flush() {
    if (!dirty_ || memoryOnly_ || batchDepth_ > 0) return;
    // Something may have taken the file's place since the start.
    if (auto kind = notARegularFile(file_)) {
        warn(file_.string() + " is now " + *kind + "; not replaced");
        return;
    }
    json document = json::object();
    for (const auto& [key, value] : entries_) document[key] = toJson(value);
    const std::string data = document.dump(2) + "\n";

    fs::path temp = file_;
    temp += ".tmp";
    const int fd = openTemporary(temp);
    if (fd < 0) {
        warn("cannot write " + temp.string() + ": " + errorText(errno));
        return;  // still dirty: the next flush tries again
    }
    // The new file takes the old one's mode and owner, so a save never widens who may read it.
    struct stat old {};
    if (::stat(file_.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 0777);
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only root may give a file away; anyone else's new file is their own.
        }
    }
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        warn("cannot write " + temp.string() + ": " + errorText(written ? errno : writeError));
        ::unlink(temp.c_str());
        return;
    }
    if (crashBeforeRename_) return;  // as if the process died here
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        warn("cannot replace " + file_.string() + ": " + errorText(errno));
        ::unlink(temp.c_str());
        return;
    }
    // Make the rename itself durable.
    if (!syncDirectory(file_.parent_path())) warn("cannot sync the folder of " + file_.string());
    dirty_ = false;
}

}  // namespace engine
