/*
 * Turns the arguments after the program name into an Options value. A table of rows, the shared
 * ones first and then the driver's own, steers the parsing: each of the driver's own rows has a
 * function that stores its value and returns nothing, or returns the reason for refusing it.
 * parseOptions hands the table to parseCommandLine and gives back the filled options only if that
 * succeeds.
 */
#include "driver/Options.h"

#include <filesystem>
#include <limits>

namespace driver {
namespace {

// `out` is written only once the number is accepted, so a refused value leaves the earlier one;
// the upper limit keeps the cast to long lossless.
std::optional<std::string> count(const std::string& text, long& out) {
    long long n = 0;
    if (auto why = numberProblem(text, 0, std::numeric_limits<long>::max(), n)) return why;
    out = long(n);
    return std::nullopt;
}

std::optional<std::string> keep(std::string& field, const std::string& value) {
    field = value;
    return std::nullopt;
}

}  // namespace

const std::vector<OptionSpec<Options>>& optionTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<OptionSpec<Options>> table = [] {
        auto rows = commonOptionSpecs<Options>();
        const std::vector<OptionSpec<Options>> own = {
            {"--headless", nullptr,
             [](Options&, const std::string&) { return std::optional<std::string>(); }},
            {"--script", "FILE",
             [](Options& o, const std::string& v) { return keep(o.script, v); }},
            {"--size", "WxH",
             [](Options& o, const std::string& v) -> std::optional<std::string> {
                 auto s = parseSize(v);
                 if (!s) return "is not a size WxH with both sides 1..8192";
                 o.size = *s;
                 return std::nullopt;
             }},
            {"--no-render", nullptr,
             [](Options& o, const std::string&) {
                 o.render = false;
                 return std::optional<std::string>();
             }},
            {"--monkey", "N", [](Options& o, const std::string& v) { return count(v, o.monkey); }},
            {"--progress", "N",
             [](Options& o, const std::string& v) { return count(v, o.progress); }},
        };
        rows.insert(rows.end(), own.begin(), own.end());
        return rows;
    }();
    return table;
}

// Splits at the first small "x": "1024x768" gives 1024 and 768, while "1024X768" has no split
// point and gives nothing.
std::optional<engine::Size> parseSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    long long w = 0, h = 0;
    if (numberProblem(text.substr(0, x), 1, 8192, w) ||
        numberProblem(text.substr(x + 1), 1, 8192, h))
        return std::nullopt;
    return engine::Size(float(w), float(h));
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    if (!parseCommandLine(args, optionTable(), options, error)) return std::nullopt;
    return options;
}

std::string defaultAssetDir() {
    // With an error code, a link that cannot be read does not throw; the fallback is then relative
    // to the working directory.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return (exe.parent_path() / "assets").string();
}

}  // namespace driver
