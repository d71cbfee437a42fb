/*
 * Writes one line to standard error for a message at or above a process-wide minimum level.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel minimum = LogLevel::Info;
// Indexed by the LogLevel value, so the order has to match the enum.
const char* const kLevelNames[] = {"debug", "info", "warning", "error"};
}  // namespace

void setMinimumLogLevel(LogLevel level) { minimum = level; }

void logMessage(LogLevel level, const char* tag, const char* format, ...) {
    if (level < minimum) return;
    std::fprintf(stderr, "[%s] %s: ", kLevelNames[int(level)], tag);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

}  // namespace engine
