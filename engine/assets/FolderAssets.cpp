#include "engine/assets/FolderAssets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

// The whole file in one read where its size is known (a byte-by-byte stream took as long as
// decoding a small picture); read on to the end in case it grew, but never past the limit.
std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0;
    if (sized && !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const size_t expected = sized && info.st_size > 0 ? size_t(info.st_size) : 0;
    std::vector<uint8_t> bytes(std::min(expected, kMaxAssetBytes) + 1);  // +1: the end shows
    size_t used = 0;
    bool failed = false;
    for (;;) {
        if (used == bytes.size()) {
            if (used > kMaxAssetBytes) break;
            bytes.resize(std::min(bytes.size() * 2, kMaxAssetBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n > 0) {
            used += size_t(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            failed = true;
            break;
        }
    }
    ::close(fd);
    if (used > kMaxAssetBytes) {
        ENGINE_LOG_WARN("assets", "%s: larger than %zu bytes; not read", path.c_str(),
                        kMaxAssetBytes);
        return std::nullopt;
    }
    if (failed) return std::nullopt;
    bytes.resize(used);
    return bytes;
}

}  // namespace

std::optional<std::vector<uint8_t>> FolderAssets::read(const std::string& name) {
    if (!isAssetName(name)) return std::nullopt;
    return readFile(root_ / name);
}

bool FolderAssets::exists(const std::string& name) {
    std::error_code ec;
    return isAssetName(name) && std::filesystem::is_regular_file(root_ / name, ec);
}

}  // namespace engine
