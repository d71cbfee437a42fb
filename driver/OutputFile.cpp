/*
 * Writes text to a file, a pipe or standard output, with one open target at a time. open() drops
 * the previous target and its error, write() pushes each text out at once and records a failure,
 * and close() may be called repeatedly.
 */
#include "driver/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "driver/Quote.h"
#include "engine/base/FileRead.h"

namespace driver {

bool OutputFile::open(const std::string& path, const std::string& what, std::string& error) {
    close();
    error_.clear();
    name_ = what + " " + (path == "-" ? std::string("(standard output)") : quotedPath(path));
    if (path == "-") {
        // Standard output is borrowed: ownsFile_ stays false, so close() leaves it open for the
        // rest of the program.
        out_ = stdout;
        return true;
    }
    // Without O_NONBLOCK, opening a pipe waits until a reader comes, perhaps for ever.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // ENXIO is how a non-blocking, write-only open reports a pipe that nobody is reading.
        error = errno == ENXIO ? name_ + " is a pipe with no reader"
                               : "cannot write " + name_ + ": " + engine::errorText(errno);
        return false;
    }
    // Writes wait as usual once open: a slow reader is not a failure.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out_ = ::fdopen(fd, "w");
    if (!out_) {
        error = "cannot write " + name_ + ": " + engine::errorText(errno);
        ::close(fd);
        return false;
    }
    ownsFile_ = true;
    return true;
}

bool OutputFile::write(std::string_view text) {
    if (!out_ || failed()) return false;
    // Cleared first, so a failure that sets no errno is reported as EIO, not as some older error.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
        error_ = "cannot write " + name_ + ": " + engine::errorText(errno ? errno : EIO);
        std::clearerr(out_);
        return false;
    }
    return true;
}

void OutputFile::close() {
    if (ownsFile_ && out_) std::fclose(out_);
    out_ = nullptr;
    ownsFile_ = false;
}

}  // namespace driver
