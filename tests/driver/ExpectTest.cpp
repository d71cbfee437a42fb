// The expect forms against a hand-built scene and the event log, and the log's own lines.
#include <gtest/gtest.h>

#include <fstream>

#include "SceneFixture.h"
#include "bridge/HostState.h"
#include "driver/EventLog.h"
#include "driver/Expect.h"
#include "driver/NodeDump.h"
#include "driver/Script.h"
#include "engine/base/Trace.h"

namespace {

// A script line is parsed into one command and checked against the running scene and the fixture's
// event log. No value means the expectation holds; otherwise the text says what was seen instead,
// and the tables look for a fragment of it. Sound and host checks see only events since the last
// mark, so the order of record, mark and check matters. The closing test uses the log on its own,
// fed through the engine's trace and written to a file.
class Expect : public SceneFixture {
  protected:
    std::optional<std::string> check(const std::string& line) {
        driver::ScriptError error;
        auto commands = driver::parseScript(line, error);
        EXPECT_TRUE(commands && commands->size() == 1) << line << ": " << error.message;
        // The check above records a failure but does not stop, so this guards front() against a
        // missing or empty list. Returning text instead of nothing keeps a line that did not parse
        // from passing as an expectation that holds.
        if (!commands || commands->empty()) return "did not parse";
        return driver::checkExpectation(commands->front(), log);
    }
    driver::EventLog log;
};

TEST_F(Expect, FormsHoldOrSayWhatWasSeen) {
    // Events go straight into the log here, with no trace sink installed, so the only names the
    // cases can find are the ones in these two lines.
    log.record("sound", {{"file", "Good_Job.mp3"}});
    log.record("host", {{"class", "org/lumora/cpp/AppActivity"}, {"method", "hideMore"}});
    struct Case {
        const char* line;
        const char* seen;  // null: the expectation holds
    };
    // Positions and boxes allow a small difference: 100.4 for 100 holds, while 101 for 100 and 51
    // for 50 do not. A picture that no node shows counts as hidden but fails the visible, pos and
    // box forms.
    const Case cases[] = {
        {"expect scene TestScreen", nullptr},
        {"expect scene WakeupRoom", "the running scene is TestScreen"},
        {"expect sound Good_Job.mp3", nullptr},
        {"expect sound Clap.mp3", "played: \"Good_Job.mp3\""},
        {"expect nosound Clap.mp3", nullptr},
        {"expect nosound Good_Job.mp3", "played since the mark"},
        {"expect host hideMore", nullptr},
        {"expect host showMore", "calls: \"hideMore\""},
        {"expect nohost showMore", nullptr},
        {"expect nohost hideMore", "attempted"},
        {"expect node box.png visible", nullptr},
        {"expect node box.png hidden", "box.png is seen"},
        {"expect node hidden.png hidden", nullptr},
        {"expect node hidden.png visible", "not seen (visible false"},
        {"expect node nothing.png hidden", nullptr},
        {"expect node nothing.png visible", "no node shows nothing.png"},
        {"expect node box.png pos 100.4 99.6", nullptr},
        {"expect node box.png pos 101 100", "box.png is at (100, 100)"},
        {"expect node nothing.png pos 1 1", "no node shows"},
        {"expect node box.png box 50.4 75 100 49.6", nullptr},
        {"expect node box.png box 50 75 100 51", "box (50, 75, 100, 50)"},
        {"expect node box.png opacity 255", nullptr},
        {"expect node box.png opacity 150", "has opacity 255"},
        {"expect state dayState 1", nullptr},
        {"expect state dayState 2", "dayState is 1"},
        {"expect state nightState 1", "no state nightState (it has: dayState, taskCount)"},
    };
    for (const Case& c : cases) {
        auto seen = check(c.line);
        if (!c.seen) {
            EXPECT_FALSE(seen) << c.line << ": " << seen.value_or("");
        } else {
            ASSERT_TRUE(seen) << c.line;
            // Only a fragment has to match, so the rest of the message may change without breaking
            // the table.
            EXPECT_NE(seen->find(c.seen), std::string::npos) << c.line << " -> " << *seen;
        }
    }
}

// The forms that read back what a script wrote (`shot`, `dump`) and the shared variables the
// host's callbacks set.
TEST_F(Expect, PictureDumpAndSharedFormsReadWhatTheyName) {
    std::vector<uint32_t> two(40 * 30, 0xff3366ccu);
    // One pixel of another colour keeps this picture from being refused as a single flat colour,
    // which is what the flat.png case checks.
    two[5] = 0xffffffffu;
    ASSERT_TRUE(engine::writePng((dir_ / "two.png").string(), 40, 30, two.data()));
    // The buffer is changed after the first file was written, so the two pictures differ in
    // exactly one pixel. That must be enough for them not to count as the same.
    two[6] = 0xff000000u;
    ASSERT_TRUE(engine::writePng((dir_ / "other.png").string(), 40, 30, two.data()));
    writeImage("flat.png", 40, 30);
    std::string error;
    // The dump is taken from the running scene before the table runs, so it names TestScreen and
    // box.png but not Splash.png.
    ASSERT_TRUE(driver::writeDump((dir_ / "screen.json").string(), error)) << error;
    std::ofstream(dir_ / "junk.json") << "{ not json";
    // These variables are shared by the whole process, not owned by the fixture, so they are reset
    // at the end of the test to keep the values from reaching later ones.
    ScalePixels = 6;
    MoreAppExtras.set({1, 2, 3, 4});
    MoreAppPath.set("more/apps");
    const std::string d = dir_.string() + "/";
    struct Case {
        std::string line;
        const char* seen;  // null: the expectation holds
    };
    // A shared number is compared by value, so 6.0 matches 6. A list is given as JSON without
    // spaces, and a plain string needs no quotes.
    const Case cases[] = {
        {"expect picture " + d + "two.png 40 30", nullptr},
        {"expect picture " + d + "two.png 40 30 " + d + "other.png", nullptr},
        {"expect picture " + d + "two.png 40 30 " + d + "two.png", "the same picture as"},
        {"expect picture " + d + "two.png 800 600", "two.png is 40 x 30"},
        {"expect picture " + d + "flat.png 40 30", "one flat colour"},
        {"expect picture " + d + "absent.png 40 30", "no picture"},
        {"expect picture " + d + "junk.json 40 30", "is not a picture"},
        {"expect dump " + d + "screen.json TestScreen", nullptr},
        {"expect dump " + d + "screen.json TestScreen box.png", nullptr},
        {"expect dump " + d + "screen.json TestScreen Splash.png", "no node showing Splash.png"},
        {"expect dump " + d + "screen.json Main_Screen", "a dump of TestScreen"},
        {"expect dump " + d + "junk.json TestScreen", "not a node dump"},
        {"expect dump " + d + "absent.json TestScreen", "no dump"},
        {"expect shared ScalePixels 6", nullptr},
        {"expect shared ScalePixels 6.0", nullptr},
        {"expect shared ScalePixels 100", "ScalePixels is 6"},
        {"expect shared MoreAppExtras [1,2,3,4]", nullptr},
        {"expect shared MoreAppPath more/apps", nullptr},
        {"expect shared FullAdClosed true", "FullAdClosed is false"},
        {"expect shared NoSuchThing 1", "no shared variable NoSuchThing"},
    };
    for (const Case& c : cases) {
        auto seen = check(c.line);
        if (!c.seen) {
            EXPECT_FALSE(seen) << c.line << ": " << seen.value_or("");
        } else {
            ASSERT_TRUE(seen) << c.line;
            EXPECT_NE(seen->find(c.seen), std::string::npos) << c.line << " -> " << *seen;
        }
    }
    bridge::resetHostState();
}

TEST_F(Expect, MarkStartsANewWindow) {
    log.record("sound", {{"file", "a.mp3"}});
    log.record("host", {{"method", "showMore"}});
    // From here on the earlier sound and host call no longer count, so both negative forms hold
    // although the names were recorded. Recording the sound again brings it back.
    log.mark();
    EXPECT_TRUE(check("expect nosound a.mp3") == std::nullopt);
    EXPECT_TRUE(check("expect nohost showMore") == std::nullopt);
    log.record("sound", {{"file", "a.mp3"}});
    EXPECT_TRUE(check("expect sound a.mp3") == std::nullopt);
}

// A run without marks (the monkey) keeps each name once, not every event: its memory stays flat.
TEST_F(Expect, LongRunWithoutMarksKeepsEachNameOnce) {
    for (int i = 0; i < 100000; ++i) {
        log.record("sound", {{"file", i % 2 ? "a.mp3" : "b.mp3"}});
        log.record("host", {{"method", "showMore"}});
    }
    // Names stay in the order they were first heard. Pass 0 is even and records b.mp3, so it comes
    // before a.mp3.
    EXPECT_EQ(log.soundsSinceMark(), (std::vector<std::string>{"b.mp3", "a.mp3"}));
    EXPECT_EQ(log.hostsSinceMark(), std::vector<std::string>{"showMore"});
    EXPECT_TRUE(check("expect sound a.mp3") == std::nullopt);
    // The total still counts every event, two in each of the 100000 passes, though only three
    // names are kept.
    EXPECT_EQ(log.eventCount(), 200000u);
}

TEST_F(Expect, NodeThatLeavesTheWindowIsNoLongerSeen) {
    EXPECT_FALSE(check("expect node box.png hidden") == std::nullopt);
    onScreen->setPosition(2000, 2000);
    EXPECT_TRUE(check("expect node box.png hidden") == std::nullopt);
    // The sprite is 100 wide with its anchor in the middle, so at -49 it spans -99 to 1.
    onScreen->setPosition(-49, 100);  // one point of it still in the window
    EXPECT_TRUE(check("expect node box.png visible") == std::nullopt);
}

class Log : public SceneFixture {};

TEST_F(Log, LinesStartWithTimeAndEventAndMissingSoundsAreReported) {
    auto path = dir_ / "log.jsonl";
    {
        // One byte is no playable sound, but the file exists, and that is all the missing check
        // needs.
        std::ofstream(dir_ / "tone.mp3") << "x";
        driver::EventLog log;
        std::string error;
        ASSERT_TRUE(log.open(path.string(), error)) << error;
        // Installing the log is what routes the engine's trace calls below into it; before this
        // they would not reach the file.
        log.install();
        // A missing file is reported once, so an absent.mp3 already reported earlier in the
        // process would otherwise give no event here.
        engine::resetMissingAssets();
        engine::trace("sound", {{"file", "tone.mp3"}, {"loop", false}});
        engine::trace("sound", {{"file", "absent.mp3"}, {"loop", false}});
        engine::trace("sound", {{"file", "absent.mp3"}, {"loop", false}});
        // An empty name is logged as a sound like the others but must not be reported as missing.
        engine::trace("sound", {{"file", ""}, {"loop", false}});
        EXPECT_EQ(log.missing(), (std::set<std::string>{"absent.mp3"}));
    }
    // The log went out of scope with the block above, so the file is finished before it is read
    // back.
    std::ifstream in(path);
    std::vector<std::string> events;
    std::string line;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the time must come first and the event name second.
        EXPECT_EQ(line.rfind("{\"t\":0.016667,\"ev\":\"", 0), 0u) << line;
        events.push_back(nlohmann::json::parse(line)["ev"]);
    }
    // Four sounds give five lines. The report follows the first absent.mp3 directly, and the
    // repeat adds only its own sound line.
    EXPECT_EQ(events, (std::vector<std::string>{"sound", "sound", "missing", "sound", "sound"}));
}

}  // namespace
