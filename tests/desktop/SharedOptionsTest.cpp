// The window and the headless driver read the options they share with one parser, and a
// script's `seed` and `character` lines read their numbers the same way: each value is taken
// by all or refused by all, for the same reason.
#include <gtest/gtest.h>

#include "desktop/WindowOptions.h"
#include "driver/Options.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"

namespace {

// Feeds the same values to driver::parseOptions, desktop::parseWindowOptions and
// driver::parseScript and checks that they take or refuse them alike. A table pairs each option
// and value with the refusal expected. The two option parsers must give identical error text,
// while the script's message need only contain the value and the reason. Further tests cover
// missing values, unknown options, and very long words with control bytes, which messages must
// quote short and escaped.
struct Case {
    const char* option;  // also the script's word, without the dashes
    const char* value;
    const char* refusal;  // empty: taken
};

// The rows sit on the edges: 2147483647 is taken and 2147483648 refused, and 4294967295 is refused
// although it fits 32 unsigned bits. A number too long for 64 bits still counts as out of range,
// not as no number. One leading plus is allowed, but "+-1" is not.
const Case kCases[] = {
    {"--seed", "0", ""},
    {"--seed", "2147483647", ""},
    {"--seed", "+5", ""},
    {"--seed", "2147483648", "is out of range (0..2147483647)"},
    {"--seed", "4294967295", "is out of range (0..2147483647)"},
    {"--seed", "99999999999999999999999", "is out of range (0..2147483647)"},
    {"--seed", "-1", "is out of range (0..2147483647)"},
    {"--seed", "abc", "is not a number"},
    {"--seed", "12abc", "is not a number"},
    {"--seed", "1.5", "is not a number"},
    {"--seed", "+-1", "is not a number"},
    {"--character", "1", ""},
    {"--character", "8", ""},
    {"--character", "0", "is out of range (1..8)"},
    {"--character", "9", "is out of range (1..8)"},
    {"--character", "99", "is out of range (1..8)"},
    {"--character", "x", "is not a number"},
};

TEST(SharedOptions, BothProgramsAndScriptsTakeAndRefuseTheSameValues) {
    for (const Case& c : kCases) {
        // Names the option and value in each failure of this round, since the checks below are
        // shared by the whole table.
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const bool taken = !*c.refusal;
        std::string driverError, windowError;
        const auto driverOptions = driver::parseOptions({c.option, c.value}, driverError);
        const auto windowOptions = desktop::parseWindowOptions({c.option, c.value}, &windowError);
        EXPECT_EQ(driverOptions.has_value(), taken) << driverError;
        EXPECT_EQ(windowOptions.has_value(), taken) << windowError;
        EXPECT_EQ(driverError, windowError) << "the same words";
        // For example "--character 9 is out of range (1..8)".
        const std::string expected = std::string(c.option) + " " + c.value + " " + c.refusal;
        if (!taken) {
            EXPECT_EQ(driverError, expected);
        }

        // Skips the two dashes, so "--seed" with "0" becomes the script line "seed 0".
        const std::string word = c.option + 2;
        driver::ScriptError scriptError;
        const auto script = driver::parseScript(word + " " + c.value + "\n", scriptError);
        EXPECT_EQ(script.has_value(), taken) << scriptError.message;
        if (!taken) {
            // Searched for rather than compared whole, so the script's message may hold more
            // around the value and reason.
            EXPECT_NE(scriptError.message.find(std::string(c.value) + " " + c.refusal),
                      std::string::npos)
                << scriptError.message;
        }
        // The EXPECTs above do not stop the test, so each optional is checked again before it is
        // dereferenced.
        if (taken && driverOptions && windowOptions && script) {
            if (word == "seed") {
                EXPECT_EQ(*driverOptions->seed, *windowOptions->seed);
                EXPECT_EQ(uint32_t(script->at(0).integer(0)), *driverOptions->seed);
            } else {
                EXPECT_EQ(*driverOptions->character, *windowOptions->character);
                EXPECT_EQ(script->at(0).integer(0), *driverOptions->character);
            }
        }
    }
}

TEST(SharedOptions, MissingValuesAndUnknownOptionsAreWordedAlike) {
    const std::vector<std::vector<std::string>> cases = {
        {"--store"}, {"--store", ""}, {"--log"}, {"--assets", ""}, {"--seed"}, {"--frobnicate"},
    };
    for (const auto& args : cases) {
        std::string driverError, windowError;
        EXPECT_FALSE(driver::parseOptions(args, driverError));
        EXPECT_FALSE(desktop::parseWindowOptions(args, &windowError));
        EXPECT_EQ(driverError, windowError);
        // Equal texts are not enough: the message must also name the option at fault.
        EXPECT_NE(driverError.find(args[0]), std::string::npos) << driverError;
    }
}

// A value of many bytes is quoted short and escaped: nothing the terminal would act on.
TEST(SharedOptions, BadValuesAreQuotedShortAndEscaped) {
    // An escape byte with "[31m" would turn a terminal's text red. The 100000 digits test the
    // shortening.
    const std::string value = "\x1b[31m" + std::string(100000, '7') + "x";
    std::string error;
    EXPECT_FALSE(driver::parseOptions({"--seed", value}, error));
    EXPECT_EQ(error.find('\x1b'), std::string::npos);
    // The escape byte must appear as the four visible characters \x1b, not be dropped.
    EXPECT_NE(error.find("\\x1b[31m"), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u) << error;

    driver::ScriptError scriptError;
    EXPECT_FALSE(driver::parseScript("wait 1\ntap 1 " + value + "\n", scriptError));
    // Lines count from 1: the "wait 1" before it is valid, so the error belongs to the second
    // line.
    EXPECT_EQ(scriptError.line, 2);
    EXPECT_EQ(scriptError.message.find('\x1b'), std::string::npos);
    EXPECT_LT(scriptError.message.size(), 300u) << scriptError.message;
    EXPECT_NE(scriptError.message.find("..."), std::string::npos) << scriptError.message;
}

// What went wrong on a line quotes the script's words short too: here a host callback's name.
TEST(SharedOptions, RunMessagesQuoteTheScriptsWordsShort) {
    // The name has no spaces, so the script reads it as one word. Its start is the sequence that
    // sets a terminal's title.
    const std::string name = "\x1b]0;" + std::string(100000, 'N');
    driver::ScriptError error;
    const auto script = driver::parseScript("host " + name + "\n", error);
    ASSERT_TRUE(script) << error.message;
    // Parsing accepts any callback name here; it is checkScript that looks it up and refuses it
    // with status 2.
    const driver::RunResult checked = driver::checkScript(*script);
    EXPECT_EQ(checked.status, 2);
    EXPECT_EQ(checked.message.find('\x1b'), std::string::npos);
    EXPECT_LT(checked.message.size(), 400u) << checked.message;
    EXPECT_NE(checked.message.find("no host callback \\x1b]0;NNN"), std::string::npos)
        << checked.message;
}

}  // namespace
