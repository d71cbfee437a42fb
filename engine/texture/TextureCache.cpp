#include "engine/texture/TextureCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/texture/ImageDecoder.h"

namespace engine {
namespace {

std::filesystem::path& rootPath() {
    static std::filesystem::path root = ".";
    return root;
}

// Asset names come from game data; a name that would leave the asset folder is treated as
// missing rather than opened.
bool staysInsideRoot(const std::filesystem::path& name) {
    if (name.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory())
        return false;
    for (const auto& part : name)
        if (part == "..") return false;
    return true;
}

// The whole file in one read where its size is known (a byte-by-byte stream took as long as
// decoding a small picture); read on to the end in case it grew.
std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::vector<uint8_t> bytes;
    const size_t expected = ::fstat(fd, &info) == 0 && info.st_size > 0 ? size_t(info.st_size) : 0;
    bytes.resize(expected + 1);  // one more: the end shows without a second read
    size_t used = 0;
    bool failed = false;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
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
    if (failed) return std::nullopt;
    bytes.resize(used);
    return bytes;
}

Texture* load(const std::string& file) {
    const std::filesystem::path path = findAsset(file);
    if (path.empty()) {
        traceMissingAsset(file);
        return Texture::createEmpty(file);
    }
    const auto bytes = readFile(path);
    std::string error = "cannot read the file";
    std::optional<DecodedImage> image;
    if (bytes) image = decodeImage(*bytes, &error);
    if (!image) {
        ENGINE_LOG_WARN("textures", "%s: %s", file.c_str(), error.c_str());
        traceMissingAsset(file);
        return Texture::createEmpty(file);
    }
    return Texture::create(std::move(*image), file);
}

}  // namespace

Texture* TextureCache::add(const std::string& file) {
    if (Texture* cached = find(file)) return cached;
    Texture* texture = load(file);
    textures_.emplace(file, texture);
    return texture;
}

Texture* TextureCache::find(const std::string& file) const {
    const auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnused() {
    // The cache's own reference is the only one left; a texture still waiting in the
    // autorelease pool holds one more and is kept until the pool drains.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAll() { textures_.clear(); }

void setAssetRoot(const std::filesystem::path& root) { rootPath() = root; }

const std::filesystem::path& assetRoot() { return rootPath(); }

std::filesystem::path findAsset(const std::string& file) {
    const std::filesystem::path name(file);
    if (!staysInsideRoot(name)) return {};
    std::filesystem::path path = rootPath() / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    return path;
}

}  // namespace engine
