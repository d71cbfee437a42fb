#pragma once
// The command line of both programs, the window (`mapleday`) and the headless driver
// (`mapleday --headless`): one table per program, the options they share defined once here, so
// both accept and refuse the same values with the same words. The script's `seed` and
// `character` lines read their numbers with the same functions.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// The options both programs take.
struct CommonOptions {
    std::string assets;            // empty: the pack next to the program
    std::string store;             // empty: the program's own default
    std::string log;               // empty: no log; "-": standard output
    std::optional<uint32_t> seed;  // none: the program's own default
    std::optional<int> character;  // none: 1, or what a script names
};

// The seed fits the game's random source and a script's whole numbers; a window recording
// names it, so it must replay.
constexpr long long kSeedMax = 2147483647;
constexpr int kCharacterCount = 8;

// Reads a whole number in low..high (a leading '+' allowed). Nothing when it is one, else why
// not, to follow the value: "is not a number", "is out of range (low..high)".
std::optional<std::string> numberProblem(const std::string& text, long long low, long long high,
                                         long long& out);
std::optional<std::string> seedProblem(const std::string& text, uint32_t& seed);
std::optional<std::string> characterProblem(const std::string& text, int& character);

// One row of a program's option table. `set` gets the value (switches get none) and says why
// it cannot take it, to follow "NAME VALUE", or nothing.
template <class Options>
struct OptionSpec {
    const char* name;   // "--store"
    const char* value;  // what the value is called ("FILE", "N"); nullptr for a switch
    std::function<std::optional<std::string>(Options&, const std::string&)> set;
};

// The rows of the shared options, for any program's options built on CommonOptions.
template <class Options>
std::vector<OptionSpec<Options>> commonOptionSpecs();

// Reads `args` against `table`. False with `error` (one line, naming the option) on an unknown
// option, a missing or empty value, or a value its row refuses.
template <class Options>
bool parseCommandLine(const std::vector<std::string>& args,
                      const std::vector<OptionSpec<Options>>& table, Options& out,
                      std::string& error);

// The type-free part of both, so the rows and the loop exist once.
namespace detail {
using CommonSetter = std::optional<std::string> (*)(CommonOptions&, const std::string&);
struct CommonRow {
    const char* name;
    const char* value;
    CommonSetter set;
};
const std::vector<CommonRow>& commonRows();
// The messages, worded once.
std::string unknownOption(const std::string& name);
std::string missingValue(const std::string& name);
std::string badValue(const std::string& name, const std::string& value, const std::string& why);
}  // namespace detail

template <class Options>
std::vector<OptionSpec<Options>> commonOptionSpecs() {
    std::vector<OptionSpec<Options>> rows;
    for (const detail::CommonRow& row : detail::commonRows())
        rows.push_back({row.name, row.value, [set = row.set](Options& o, const std::string& v) {
                            return set(static_cast<CommonOptions&>(o), v);
                        }});
    return rows;
}

template <class Options>
bool parseCommandLine(const std::vector<std::string>& args,
                      const std::vector<OptionSpec<Options>>& table, Options& out,
                      std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionSpec<Options>* option = nullptr;
        for (const auto& row : table)
            if (args[i] == row.name) option = &row;
        if (!option) {
            error = detail::unknownOption(args[i]);
            return false;
        }
        std::string value;
        if (option->value) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = detail::missingValue(option->name);
                return false;
            }
            value = args[++i];
        }
        if (auto why = option->set(out, value)) {
            error = option->value ? detail::badValue(option->name, value, *why) : *why;
            return false;
        }
    }
    return true;
}

}  // namespace driver
