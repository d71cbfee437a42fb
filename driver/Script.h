#pragma once
// Scripts of the headless driver: one command a line, `#` starts a comment, arguments with
// spaces in double quotes. Every line is checked before anything runs, so a bad line stops the
// script with its line number before the game has moved.
#include <optional>
#include <string>
#include <vector>

namespace driver {

struct Command {
    int line = 0;
    // The command with its keywords, e.g. "tap", "key back", "expect node pos".
    std::string name;
    // The arguments after the keywords, as written (quotes removed).
    std::vector<std::string> args;
    std::string text;  // the line as messages show it: escaped, at most 80 characters

    double number(size_t i) const;
    int integer(size_t i) const;
    bool has(size_t i) const { return i < args.size(); }
};

struct ScriptError {
    int line = 0;
    std::string message;  // "line 3: ..."
};

// Splits a line into words; a quoted word keeps its spaces. Nothing for an open quote.
std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string& error);

// Parses a whole script. On the first bad line returns nothing and fills `error`.
std::optional<std::vector<Command>> parseScript(const std::string& source, ScriptError& error);

}  // namespace driver
