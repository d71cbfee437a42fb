/*
 * Checks option values and supplies the shared option rows and error wording that the parsing
 * templates use. A setter returns nothing on success or the reason for refusal, which the parser
 * joins to the option's name and value. Seed and character both go through numberProblem.
 */
#include "driver/CommandLine.h"

#include <charconv>

#include "driver/Quote.h"

namespace driver {
namespace {

std::optional<std::string> keepPath(std::string& field, const std::string& value) {
    field = value;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> numberProblem(const std::string& text, long long low, long long high,
                                         long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes '-' but not '+', so one plus is skipped: "+5" reads as 5, while "+-5" keeps
    // its plus and is refused.
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-') ++begin;
    long long n = 0;
    auto [ptr, ec] = std::from_chars(begin, end, n);
    // On overflow from_chars still moves past all the digits, so twenty nines reach the end and
    // are called out of range, while "12x" stops at the x and is not a number.
    const bool digits = begin != end && ptr == end;
    if (!digits || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return "is not a number";
    const std::string range = "(" + std::to_string(low) + ".." + std::to_string(high) + ")";
    if (ec == std::errc::result_out_of_range || n < low || n > high)
        return "is out of range " + range;
    // Written only on success; a refused value leaves `out` as it was.
    out = n;
    return std::nullopt;
}

std::optional<std::string> seedProblem(const std::string& text, uint32_t& seed) {
    long long n = 0;
    if (auto why = numberProblem(text, 0, kSeedMax, n)) return why;
    seed = uint32_t(n);
    return std::nullopt;
}

std::optional<std::string> characterProblem(const std::string& text, int& character) {
    long long n = 0;
    if (auto why = numberProblem(text, 1, kCharacterCount, n)) return why;
    character = int(n);
    return std::nullopt;
}

namespace detail {

const std::vector<CommonRow>& commonRows() {
    // Captureless lambdas convert to the plain pointer in CommonRow; commonOptionSpecs wraps each
    // for its own options type.
    static const std::vector<CommonRow> rows = {
        {"--assets", "DIR",
         [](CommonOptions& o, const std::string& v) { return keepPath(o.assets, v); }},
        {"--store", "FILE",
         [](CommonOptions& o, const std::string& v) { return keepPath(o.store, v); }},
        {"--log", "FILE",
         [](CommonOptions& o, const std::string& v) { return keepPath(o.log, v); }},
        {"--seed", "N",
         [](CommonOptions& o, const std::string& v) {
             uint32_t seed = 0;
             auto why = seedProblem(v, seed);
             if (!why) o.seed = seed;
             return why;
         }},
        {"--character", "N",
         [](CommonOptions& o, const std::string& v) {
             int character = 0;
             auto why = characterProblem(v, character);
             if (!why) o.character = character;
             return why;
         }},
    };
    return rows;
}

std::string unknownOption(const std::string& name) { return "unknown option: " + quoted(name); }

std::string missingValue(const std::string& name) { return "option " + name + " needs a value"; }

// For --character 9 this gives the name, the quoted 9, then "is out of range (1..8)".
std::string badValue(const std::string& name, const std::string& value, const std::string& why) {
    return name + " " + quoted(value) + " " + why;
}

}  // namespace detail
}  // namespace driver
