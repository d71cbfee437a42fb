/*
 * Turns the command line into an Options value and checks its paths. parseOptions looks each name
 * up in a table of setters, which convert and store the value and report whether it was
 * acceptable; the first bad one ends the parse. pathProblem is a separate step that looks at the
 * file system, so parsing itself touches no files.
 */
#include "driver/Options.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/store/FileStore.h"

namespace driver {
namespace {

// Succeeds only if the whole text is one number that fits T: "12x" stops before the end, an empty
// text has no digits, and too large a value sets `ec`. A minus sign is refused for unsigned types
// such as the seed. `out` may already be changed on failure, as with "12x", so callers must go by
// the result.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

using Setter = std::function<bool(Options&, const std::string&)>;

// Options that take a value; each setter says whether the value was acceptable.
const std::map<std::string, Setter>& valueOptions() {
    // Built once, on the first call. Setters may store a value before refusing it; that does no
    // harm because parseOptions then drops the whole Options.
    static const std::map<std::string, Setter> table = {
        {"--assets",
         [](Options& o, const std::string& v) {
             o.assets = v;
             return !v.empty();
         }},
        {"--store",
         [](Options& o, const std::string& v) {
             o.store = v;
             return !v.empty();
         }},
        {"--script",
         [](Options& o, const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"--log",
         [](Options& o, const std::string& v) {
             o.log = v;
             return !v.empty();
         }},
        {"--seed",
         [](Options& o, const std::string& v) { return o.seedGiven = parseNumber(v, o.seed); }},
        {"--character",
         [](Options& o, const std::string& v) {
             // Set even when the value is the default 1, so an explicit "--character 1" can be
             // told from no option at all.
             o.characterGiven = true;
             return parseNumber(v, o.character) && o.character >= 1 && o.character <= 8;
         }},
        {"--size",
         [](Options& o, const std::string& v) {
             auto s = parseSize(v);
             if (s) o.size = *s;
             return s.has_value();
         }},
        {"--monkey",
         [](Options& o, const std::string& v) {
             return parseNumber(v, o.monkey) && o.monkey >= 0;
         }},
        {"--progress",
         [](Options& o, const std::string& v) {
             return parseNumber(v, o.progress) && o.progress >= 0;
         }},
    };
    return table;
}

}  // namespace

std::optional<std::string> pathProblem(const Options& options) {
    namespace fs = std::filesystem;
    // With an error code the file system calls report failure instead of throwing; a path that
    // cannot be examined then counts as missing.
    std::error_code ec;
    // An empty path means the default and "-" means standard input, so neither is looked up.
    if (!options.script.empty() && options.script != "-") {
        // Pipes and devices are fine to read a script from (`--script <(...)`); folders are not.
        if (fs::is_directory(options.script, ec))
            return "--script " + options.script + " is a folder, not a script file";
        if (!fs::exists(options.script, ec))
            return "--script " + options.script + " does not exist";
    }
    if (!options.store.empty())
        if (auto why = engine::FileStore::unusable(options.store)) return "--store " + *why;
    if (!options.assets.empty() && !fs::is_directory(options.assets, ec))
        return "--assets " + options.assets +
               (fs::exists(options.assets, ec) ? " is not a folder" : " does not exist");
    return std::nullopt;
}

std::optional<engine::Size> parseSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    // Splitting at the first 'x' turns "1024x768" into "1024" and "768". "10x20x30" fails, since
    // "20x30" is not one number.
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h))
        return std::nullopt;
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return std::nullopt;
    return engine::Size(float(w), float(h));
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    // Options apply from left to right, so a repeated one overwrites the earlier value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--headless") continue;
        if (name == "--no-render") {
            options.render = false;
            continue;
        }
        auto it = valueOptions().find(name);
        if (it == valueOptions().end()) {
            error = "unknown option: " + name;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return std::nullopt;
        }
        // Steps past the value so that the loop does not read it as an option name. It is taken
        // whatever it looks like, which lets "-" through.
        const std::string& value = args[++i];
        if (!it->second(options, value)) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    return options;
}

std::string defaultAssetDir() {
    std::error_code ec;
    // This link is Linux's path to the running program: /opt/game/mapleday gives /opt/game/assets,
    // whatever the working directory. If it cannot be read, the folder is relative to the working
    // directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return (exe.parent_path() / "assets").string();
}

}  // namespace driver
