/*
 * Turns the words of a `host` command into typed callback arguments, then either explains why they
 * do not fit or makes the call. Checking and running share one conversion, so both accept the same
 * commands. No result is kept between them: running looks up and parses everything again, and does
 * nothing if the words do not fit.
 */
#include "driver/HostCommand.h"

#include <vector>

#include "bridge/HostCallbacks.h"

namespace driver {
namespace {

const char* kindName(bridge::HostArgKind kind) {
    switch (kind) {
        case bridge::HostArgKind::String:
            return "a string";
        case bridge::HostArgKind::Bool:
            return "true or false";
        case bridge::HostArgKind::IntArray:
            return "an array of whole numbers";
        case bridge::HostArgKind::StringArray:
            return "an array of strings";
    }
    return "?";
}

// The callback's arguments from the script's words, or why they do not fit.
std::optional<std::vector<bridge::HostArg>> hostArgs(const Command& c, std::string& why) {
    const bridge::HostCallback* callback = bridge::findHostCallback(c.args[0]);
    if (!callback) {
        why = "no host callback " + c.args[0];
        return std::nullopt;
    }
    // The first word is the callback's name, so it must be present and is not counted: three words
    // give 2 arguments.
    size_t given = c.args.size() - 1;
    if (given != callback->params.size()) {
        why = c.args[0] + " takes " + std::to_string(callback->params.size()) + " arguments, not " +
              std::to_string(given);
        return std::nullopt;
    }
    std::vector<bridge::HostArg> args;
    for (size_t i = 0; i < given; ++i) {
        auto arg = bridge::parseHostArg(callback->params[i], c.args[i + 1]);
        if (!arg) {
            // Numbered from 1 for the reader: i = 0 is the word after the name. The first misfit
            // ends the conversion.
            why = "argument " + std::to_string(i + 1) + " of " + c.args[0] + " must be " +
                  kindName(callback->params[i]) + ": " + c.args[i + 1];
            return std::nullopt;
        }
        args.push_back(std::move(*arg));
    }
    return args;
}

}  // namespace

std::optional<std::string> checkHostCommand(const Command& command) {
    std::string why;
    if (hostArgs(command, why)) return std::nullopt;
    return why;
}

void runHostCommand(const Command& command) {
    std::string why;
    if (auto args = hostArgs(command, why))
        bridge::findHostCallback(command.args[0])->invoke(*args);
}

}  // namespace driver
