/*
 * Checks that an address is http or https, spawns the opener with it and leaves a detached thread
 * to wait for the result, so the caller is not held up.
 */
#include "desktop/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

namespace desktop {

bool isWebAddress(const std::string& address) {
    for (const char* scheme : {"http://", "https://"}) {
        const size_t n = std::strlen(scheme);
        if (address.size() > n && address.compare(0, n, scheme) == 0) return true;
    }
    return false;
}

void openInBrowser(const std::string& address) {
    if (!isWebAddress(address)) {
        ENGINE_LOG_WARN("url", "not opening %s: not a web address", address.c_str());
        return;
    }
    std::string program = "xdg-open", argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno, hence strerror(rc).
    if (int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); rc != 0) {
        ENGINE_LOG_WARN("url", "cannot start xdg-open for %s: %s", address.c_str(),
                        std::strerror(rc));
        return;
    }
    // Reap the opener so it leaves no zombie, and say if it failed.
    std::thread([pid, address] {
        // waitpid blocks until the opener exits; pid and address are captured by copy because
        // openInBrowser may have returned by then.
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            ENGINE_LOG_WARN("url", "xdg-open failed for %s (status %d)", address.c_str(), status);
    }).detach();
}

}  // namespace desktop
