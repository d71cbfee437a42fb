/*
 * Reads a file or an open descriptor into a string up to a byte limit, reporting failure in the
 * returned struct. The path overload opens the file, checks its type and lets the descriptor
 * overload do the reading, then closes what it opened.
 */
#include "engine/base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string sizeText(size_t bytes) {
    // Only exact multiples get a unit: 1048576 gives "1 MB", while 1536 fails both tests and gives
    // "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string errorText(int error) {
    if (error == EACCES || error == EPERM) return "permission denied";
    return std::strerror(error);
}

FileText readBounded(int fd, size_t limit) {
    FileText out;
    struct stat info {};
    // Only a regular file's size is trusted to refuse early; pipes and devices are counted in the
    // loop.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) > limit) {
        out.tooLarge = true;
        out.error = "larger than " + sizeText(limit);
        return out;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = errorText(errno);
            out.text.clear();
            return out;
        }
        if (n == 0) break;
        // Tested before appending, so the text never outgrows the limit: with a limit of 100,
        // exactly 100 bytes pass and one more refuses the whole file.
        if (out.text.size() + size_t(n) > limit) {
            out.tooLarge = true;
            out.error = "larger than " + sizeText(limit);
            out.text = std::string();
            return out;
        }
        out.text.append(buffer, size_t(n));
    }
    out.ok = true;
    return out;
}

FileText readBounded(const std::filesystem::path& path, size_t limit, bool regularOnly) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before its type could
    // be checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) {
        FileText out;
        out.error = errorText(errno);
        return out;
    }
    struct stat info {};
    FileText out;
    if (::fstat(fd, &info) != 0)
        out.error = errorText(errno);
    else if (S_ISDIR(info.st_mode))
        out.error = "a folder";
    else if (regularOnly && !S_ISREG(info.st_mode))
        out.error = "not a regular file";
    else
        out = readBounded(fd, limit);
    ::close(fd);
    return out;
}

}  // namespace engine
