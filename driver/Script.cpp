#include "driver/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "driver/CommandLine.h"
#include "driver/Quote.h"

namespace driver {
namespace {

// Argument kinds: 'i' whole number >= 0, 'p' whole number >= 1, 'z' any whole number,
// 'n' number, 's' word, 'S' a seed and 'C' a character (read as the options read them),
// '?' makes the rest optional, '*' any number of further words, '+' the whole pattern again
// any number of times (one touch event of several fingers: ID X Y ID X Y ...).
struct Form {
    const char* name;  // keywords as written
    const char* args;
};

const Form kForms[] = {
    {"wait", "n"},
    {"frames", "i"},
    {"seed", "S"},
    {"character", "C"},
    {"down", "inn+"},
    {"move", "inn+"},
    {"up", "inn+"},
    {"cancel", "inn+"},
    {"pinch", "nnnnnnnni"},
    {"tap", "nn"},
    {"drag", "nnnni"},
    {"tapnode", "s?p"},
    {"dragnode", "ssi"},
    {"key back", ""},
    {"background", ""},
    {"foreground", ""},
    {"host", "s*"},
    {"shot", "s"},
    {"dump", "s"},
    {"mark", ""},
    {"expect scene", "s"},
    {"expect sound", "s"},
    {"expect nosound", "s"},
    {"expect host", "s"},
    {"expect nohost", "s"},
    {"expect node visible", "s"},  // keyword after the image: see matchForm
    {"expect node hidden", "s"},
    {"expect node pos", "snn"},
    {"expect node box", "snnnn"},
    {"expect node opacity", "si"},
    {"expect state", "sz"},
    {"expect shared", "ss"},
    {"expect picture", "spp?s"},
    {"expect dump", "ss?s"},
};

// A script asks for at most an hour of game time in one command, so no line can make the run
// endless (or its frame count overflow).
constexpr double kMaxWaitSeconds = 3600;
constexpr int kMaxFrames = 3600 * 60;

bool parseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && !s.empty() && std::isfinite(out);
}

bool parseInt(const std::string& s, int& out) {
    const char* begin = s.data();
    if (!s.empty() && s[0] == '+') ++begin;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end;
}

// Finds the form of a line and moves its keywords out of `words` into `name`.
const Form* matchForm(std::vector<std::string>& words, std::string& name) {
    std::string head = words[0];
    size_t keywords = 1;
    if (head == "key" || head == "expect") {
        if (words.size() < 2) return nullptr;
        head += " " + words[1];
        keywords = 2;
    }
    if (head == "expect node") {
        // expect node IMAGE visible|hidden|pos X Y|box X Y W H|opacity N: the keyword follows the
        // image
        if (words.size() < 4) return nullptr;
        head += " " + words[3];
        words.erase(words.begin() + 3);
    }
    for (const Form& f : kForms)
        if (head == f.name) {
            name = head;
            words.erase(words.begin(), words.begin() + keywords);
            return &f;
        }
    return nullptr;
}

// Checks the arguments against the form's kinds; empty string when they fit.
std::string checkArgs(const Form& form, const std::vector<std::string>& args) {
    size_t i = 0;
    bool optional = false;
    for (const char* k = form.args; *k; ++k) {
        if (*k == '?') {
            optional = true;
            continue;
        }
        if (*k == '*') return {};
        if (*k == '+') {
            if (i == args.size()) return {};
            k = form.args - 1;  // the pattern again, from its first kind
            continue;
        }
        if (i >= args.size()) {
            if (optional) return {};
            return "too few arguments";
        }
        const std::string& a = args[i];
        const std::string shown = quoted(a);
        double d = 0;
        int n = 0;
        uint32_t seed = 0;
        if (*k == 'S')
            if (auto why = seedProblem(a, seed)) return shown + " " + *why;
        if (*k == 'C')
            if (auto why = characterProblem(a, n)) return shown + " " + *why;
        if (*k == 'n' && !parseDouble(a, d)) return "not a number: " + shown;
        const bool wait = std::string(form.name) == "wait";
        if (*k == 'n' && wait && d < 0) return "negative time: " + shown;
        if (*k == 'n' && wait && d > kMaxWaitSeconds) return "longer than an hour: " + shown;
        if ((*k == 'i' || *k == 'p' || *k == 'z') && !parseInt(a, n))
            return "not a whole number: " + shown;
        if (*k == 'i' && n < 0) return "negative number: " + shown;
        if (*k == 'i' && std::string(form.name) == "frames" && n > kMaxFrames)
            return "more than an hour of frames: " + shown;
        if (*k == 'p' && n < 1) return "must be 1 or more: " + shown;
        ++i;
    }
    if (i < args.size()) return "too many arguments";
    return {};
}

}  // namespace

double Command::number(size_t i) const {
    double d = 0;
    parseDouble(args.at(i), d);
    return d;
}

int Command::integer(size_t i) const {
    int n = 0;
    parseInt(args.at(i), n);
    return n;
}

std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            auto close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unterminated quote";
                return std::nullopt;
            }
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#' && line[i] != '"')
                ++i;
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

std::optional<std::vector<Command>> parseScript(const std::string& source, ScriptError& error) {
    std::vector<Command> commands;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why, const std::string& text) {
        error.line = number;
        error.message = "line " + std::to_string(number) + ": " + why + ": " + quoted(text);
    };
    while (std::getline(in, line)) {
        ++number;
        std::string why;
        auto words = splitWords(line, why);
        if (!words) {
            fail(why, line);
            return std::nullopt;
        }
        if (words->empty()) continue;
        Command c;
        c.line = number;
        c.text = quoted(line);
        const Form* form = matchForm(*words, c.name);
        if (!form) {
            fail("unknown command", line);
            return std::nullopt;
        }
        c.args = std::move(*words);
        why = checkArgs(*form, c.args);
        if (!why.empty()) {
            fail(why, line);
            return std::nullopt;
        }
        const bool directive = c.name == "seed" || c.name == "character";
        if (directive && !commands.empty() && commands.back().name != "seed" &&
            commands.back().name != "character") {
            fail("seed and character go at the top of the script", line);
            return std::nullopt;
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

}  // namespace driver
