#pragma once
// Reading a whole file the user named, bounded: a file over the limit is refused at once (from
// its size when it has one, else after limit + 1 bytes), so /dev/zero or a huge file never
// fills memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileText {
    bool ok = false;
    bool tooLarge = false;  // more than the limit: nothing kept
    std::string text;
    std::string error;  // when not ok: "permission denied", "larger than 16 MB", ...
};

// `regularOnly`: a pipe or device put at the path is not read (it is opened without blocking
// and looked at first). Otherwise pipes and devices are read like files, up to the limit.
FileText readBounded(const std::filesystem::path& path, size_t limit, bool regularOnly);
// The same from an open descriptor (standard input); it is not closed.
FileText readBounded(int fd, size_t limit);

// "16 MB", "512 KB", "100 bytes".
std::string sizeText(size_t bytes);
// An errno as messages word it: "permission denied" for EACCES and EPERM, else strerror's text.
std::string errorText(int error);

}  // namespace engine
