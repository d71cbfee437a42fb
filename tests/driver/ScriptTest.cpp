// Script parsing: every command form, quoting and comments, and errors that name their line.
#include <gtest/gtest.h>

#include "driver/Script.h"

namespace {

using driver::Command;
using driver::ScriptError;

// On a parse error this records a failure and returns an empty vector, so callers check the size
// before they index.
std::vector<Command> parseOk(const std::string& source) {
    ScriptError error;
    auto commands = driver::parseScript(source, error);
    EXPECT_TRUE(commands.has_value()) << error.message;
    return commands.value_or(std::vector<Command>{});
}

// The name is put together from the fixed words of a command, and the other words become arguments
// in their order. In "expect node a.png pos 87 604" the file name stands between fixed words: the
// name is "expect node pos" and the arguments are a.png, 87 and 604.
TEST(Script, EveryFormParsesToItsNameAndArguments) {
    struct Case {
        const char* line;
        const char* name;
        std::vector<std::string> args;
    };
    // 216000 frames are 3600 s times 60, the same hour that limits wait. Coordinates may be
    // negative or have a fraction, as in "cancel 0 -5 2.5". Quotes are dropped from an argument
    // but the spaces inside them stay.
    const Case cases[] = {
        {"wait 0.5", "wait", {"0.5"}},
        {"frames 3", "frames", {"3"}},
        {"wait 3600", "wait", {"3600"}},  // the longest: an hour
        {"frames 216000", "frames", {"216000"}},
        {"down 1 10 20", "down", {"1", "10", "20"}},
        {"cancel 0 -5 2.5", "cancel", {"0", "-5", "2.5"}},
        {"pinch 1 2 3 4 5 6 7 8 9", "pinch", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"tap 512 384", "tap", {"512", "384"}},
        {"drag 1 2 3 4 10", "drag", {"1", "2", "3", "4", "10"}},
        {"tapnode \"MainScreen_ sound.png\"", "tapnode", {"MainScreen_ sound.png"}},
        {"tapnode a.png 2", "tapnode", {"a.png", "2"}},
        {"dragnode a.png b.png 5", "dragnode", {"a.png", "b.png", "5"}},
        {"key back", "key back", {}},
        {"background", "background", {}},
        {"host getMoreAppExtras [1,2,3]", "host", {"getMoreAppExtras", "[1,2,3]"}},
        {"host PauseView", "host", {"PauseView"}},
        {"shot out.png", "shot", {"out.png"}},
        {"dump tree.json", "dump", {"tree.json"}},
        {"mark", "mark", {}},
        {"expect scene WakeupRoom", "expect scene", {"WakeupRoom"}},
        {"expect nosound Good_Job.mp3", "expect nosound", {"Good_Job.mp3"}},
        {"expect host showInterstitialAd", "expect host", {"showInterstitialAd"}},
        {"expect node a.png visible", "expect node visible", {"a.png"}},
        {"expect node \"a b.png\" hidden", "expect node hidden", {"a b.png"}},
        {"expect node a.png pos 87 604", "expect node pos", {"a.png", "87", "604"}},
        {"expect node a.png opacity 150", "expect node opacity", {"a.png", "150"}},
        {"expect node a.png box 0 0 2048 768",
         "expect node box",
         {"a.png", "0", "0", "2048", "768"}},
        {"expect state dayState -1", "expect state", {"dayState", "-1"}},
    };
    for (const Case& c : cases) {
        auto commands = parseOk(c.line);
        ASSERT_EQ(commands.size(), 1u) << c.line;
        EXPECT_EQ(commands[0].name, c.name) << c.line;
        EXPECT_EQ(commands[0].args, c.args) << c.line;
        // Lines count from 1.
        EXPECT_EQ(commands[0].line, 1);
    }
}

TEST(Script, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    auto commands = parseOk("# a journey\n\n  wait 1   # settle\ntap 1 2\n");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_DOUBLE_EQ(commands[0].number(0), 1.0);
    EXPECT_EQ(commands[1].line, 4);

    // a quoted "#" is a word, not a comment: here an unknown command
    ScriptError error;
    // If the quoted word were stripped as a comment, the script would parse as a single wait and
    // this would not fail.
    EXPECT_FALSE(driver::parseScript("wait 1\n\"#\"\n", error));
    EXPECT_EQ(error.line, 2);
}

// Parsing returns nothing when a line is bad, even if the lines before it were good, as with "wait
// soon" after a valid wait.
TEST(Script, BadLinesAreRejectedWithTheirLineNumber) {
    struct Case {
        const char* source;
        int line;
        const char* says;
    };
    // A missing or wrong fixed word makes the command unknown, while a known command with missing
    // values has too few arguments: "expect node a.png" is the first kind, "expect node a.png pos
    // 1" the second. Not-a-number needs its own refusal, since it compares false with any limit.
    // 3600.02 s is a little more than one frame past the hour, as 0.02 times 60 is 1.2.
    const Case cases[] = {
        {"jump 1", 1, "unknown command"},
        {"wait\n", 1, "too few arguments"},
        {"wait 1\nwait soon", 2, "not a number: soon"},
        {"wait -1", 1, "negative time"},
        {"frames 2.5", 1, "not a whole number"},
        {"frames -3", 1, "negative number"},
        {"tap 1", 1, "too few arguments"},
        {"tap 1 2 3", 1, "too many arguments"},
        {"down x 1 2", 1, "not a whole number: x"},
        {"tapnode", 1, "too few arguments"},
        {"tapnode a.png 0", 1, "must be 1 or more"},
        {"tapnode \"a.png", 1, "unterminated quote"},
        {"key home", 1, "unknown command"},
        {"key", 1, "unknown command"},
        {"mark now", 1, "too many arguments"},
        {"expect", 1, "unknown command"},
        {"expect weather sunny", 1, "unknown command"},
        {"expect node a.png", 1, "unknown command"},
        {"expect node a.png bright", 1, "unknown command"},
        {"expect node a.png pos 1", 1, "too few arguments"},
        {"expect node a.png opacity half", 1, "not a whole number"},
        {"expect state dayState", 1, "too few arguments"},
        {"\n\n\ndrag 1 2 3 4", 4, "too few arguments"},
        {"pinch 1 2 3 4 5 6 7 8 2.5", 1, "not a whole number"},
        {"wait nan", 1, "not a number"},
        // more than an hour would let one line run for ever (1e300 s of frames)
        {"wait 3600.02", 1, "longer than an hour"},
        {"wait 1e300", 1, "longer than an hour"},
        {"frames 216001", 1, "more than an hour of frames"},
    };
    for (const Case& c : cases) {
        ScriptError error;
        EXPECT_FALSE(driver::parseScript(c.source, error)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        EXPECT_NE(error.message.find(c.says), std::string::npos)
            << c.source << " -> " << error.message;
        // With a start position of 0, rfind can match only at the very beginning, so this checks
        // that the message starts with the line number.
        EXPECT_EQ(error.message.rfind("line " + std::to_string(c.line) + ":", 0), 0u)
            << error.message;
    }
}

}  // namespace
