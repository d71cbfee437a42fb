#include "driver/PathChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "driver/Quote.h"
#include "engine/base/FileRead.h"
#include "engine/store/FileStore.h"

namespace driver {
namespace {

namespace fs = std::filesystem;

std::string named(const NamedPath& p) { return p.name + " " + quotedPath(p.path); }

// "does not exist" when nothing is there, else what stopped us looking ("permission denied").
std::string missing(int error) {
    return error == ENOENT || error == ENOTDIR ? " does not exist"
                                               : ": " + engine::errorText(error);
}

// A file its owner made read-only stays so, even for root, who may write anything.
std::optional<std::string> notWritable(const std::string& path, const struct stat& info) {
    if ((info.st_mode & 0222) == 0) return " is read-only";
    if (::access(path.c_str(), W_OK) != 0)
        return errno == EROFS ? std::string(" is on a read-only disk") : ": permission denied";
    return std::nullopt;
}

std::optional<std::string> folderProblem(const NamedPath& p) {
    struct stat info {};
    if (::stat(p.path.c_str(), &info) != 0) {
        const int error = errno;
        return named(p) + missing(error);
    }
    if (!S_ISDIR(info.st_mode)) return named(p) + " is not a folder";
    if (::access(p.path.c_str(), R_OK | X_OK) != 0)
        return named(p) + ": " + engine::errorText(EACCES);
    return std::nullopt;
}

std::optional<std::string> inputProblem(const NamedPath& p) {
    if (p.path == "-") return std::nullopt;
    struct stat info {};
    if (::stat(p.path.c_str(), &info) != 0) {
        const int error = errno;
        return named(p) + missing(error);
    }
    // Pipes and devices are fine to read a script from (`--script <(...)`); folders are not.
    if (S_ISDIR(info.st_mode)) return named(p) + " is a folder, not a script file";
    if (S_ISREG(info.st_mode) && size_t(info.st_size) > kMaxScriptBytes)
        return named(p) + " is larger than " + engine::sizeText(kMaxScriptBytes) +
               ", the most a script may be";
    if (::access(p.path.c_str(), R_OK) != 0) return named(p) + ": " + engine::errorText(EACCES);
    return std::nullopt;
}

std::optional<std::string> outputProblem(const NamedPath& p) {
    if (p.path == "-") return std::nullopt;
    struct stat info {};
    if (::stat(p.path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return named(p) + " is a folder";
        if (S_ISSOCK(info.st_mode)) return named(p) + " is a socket, not a file";
        if (S_ISBLK(info.st_mode)) return named(p) + " is a disk device, not a file";
        // A pipe is opened without waiting for a reader, when it is opened; a terminal or
        // /dev/null take what is written, and a device that fails a write stops the run.
        if (S_ISREG(info.st_mode))
            if (auto why = notWritable(p.path, info)) return named(p) + *why;
        return std::nullopt;
    }
    if (errno != ENOENT) {
        const int error = errno;
        return named(p) + ": " + engine::errorText(error);
    }
    struct stat link {};
    if (::lstat(p.path.c_str(), &link) == 0) return named(p) + " is a link to nothing";
    const fs::path parent = fs::path(p.path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (errno == EACCES) return named(p) + ": permission denied";
        return named(p) + ": its folder " + quotedPath(folder) + " does not exist";
    }
    if (auto why = notWritable(folder, info))
        return named(p) + " cannot be made: its folder" + *why;
    return std::nullopt;
}

std::optional<std::string> ownProblem(const NamedPath& p) {
    switch (p.role) {
        case PathRole::Folder:
            return folderProblem(p);
        case PathRole::Input:
            return inputProblem(p);
        case PathRole::Store:
            if (auto why = engine::FileStore::unusable(p.path)) return p.name + " " + *why;
            return std::nullopt;
        case PathRole::Output:
            return outputProblem(p);
        case PathRole::Picture:
            break;
    }
    return std::nullopt;
}

// Which file a path is: its device and inode when it exists, else the canonical folder and
// name it would be made as. Nothing for what is no file of the user's (standard input or
// output, a terminal or /dev/null, which any number of outputs may share).
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string future;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identity(const std::string& path) {
    if (path == "-") return std::nullopt;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISCHR(info.st_mode)) return std::nullopt;
        return Identity{info.st_dev, info.st_ino, {}};
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    return Identity{0, 0, (ec ? absolute : resolved).lexically_normal().string()};
}

}  // namespace

std::optional<std::string> pathsProblem(const std::vector<NamedPath>& paths) {
    for (const NamedPath& p : paths)
        if (auto why = ownProblem(p)) return why;
    // A save writes the store's temporary file and removes any file left at its name.
    std::vector<NamedPath> all = paths;
    for (const NamedPath& p : paths)
        if (p.role == PathRole::Store)
            all.push_back({"the store's temporary file", p.path + ".tmp", PathRole::Output});
    std::vector<std::optional<Identity>> ids;
    for (const NamedPath& p : all)
        ids.push_back(p.role == PathRole::Folder ? std::nullopt : identity(p.path));
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const bool bothPictures =
                all[i].role == PathRole::Picture && all[j].role == PathRole::Picture;
            if (ids[i] && ids[j] && *ids[i] == *ids[j] && !bothPictures)
                return named(all[i]) + " and " + named(all[j]) + " are the same file";
        }
    return std::nullopt;
}

}  // namespace driver
