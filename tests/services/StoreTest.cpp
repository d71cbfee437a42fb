/*
 * Checks a typed key-value store, first with no backend set, for typing and trace events, then on
 * a JSON file backend, for what ends up on disk. The file tests mostly share one path: open a
 * store on a file in a scratch folder, set values, flush, then open a second store on the same
 * file, so that what it returns can only have come from disk. Later cases put damaged files,
 * pipes, links and a blocked temporary name in the way, and check both the values read and what is
 * left in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "engine/store/FileStore.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

namespace {

using namespace engine;
using services_test::readText;
using services_test::ScratchDir;
using services_test::TraceRecorder;
using services_test::writeText;

// One entry of every type, with the values the game itself writes at start among them.
void writeEveryType(KeyValueStore& store) {
    store.setBool("Ad_Gravity_Bottom", true);
    store.setInt("SpineResetData", 1000);
    store.setInt("negative", -7);
    // A whole number stored as a float: the file has to record the type, as 1.0 and 1 could
    // otherwise be taken for each other on reading.
    store.setFloat("Scale_Ratio", 1.0f);
    store.setFloat("fraction", 0.1f);
    store.setString("1000", "Boy");
    store.setString("empty", "");
    // The quote and the backslash need escaping in JSON, and the accented letter is outside ASCII.
    store.setString("text", "quote \" slash \\ é");
}

// Counterpart of writeEveryType; change the two together. Where a default is passed it differs
// from the stored value, so falling back to it cannot look like a successful read.
void expectEveryType(KeyValueStore& store) {
    EXPECT_TRUE(store.getBool("Ad_Gravity_Bottom"));
    EXPECT_EQ(store.getInt("SpineResetData"), 1000);
    EXPECT_EQ(store.getInt("negative"), -7);
    EXPECT_EQ(store.getFloat("Scale_Ratio", 5), 1.0f);
    EXPECT_EQ(store.getInt("Scale_Ratio", 5), 5);  // a float 1.0 stays a float
    // Exact comparison is intended: the float must come back unchanged, not merely close to 0.1.
    EXPECT_EQ(store.getFloat("fraction"), 0.1f);
    EXPECT_EQ(store.getString("1000"), "Boy");
    // The default "x" tells a stored empty string from a missing key.
    EXPECT_EQ(store.getString("empty", "x"), "");
    EXPECT_EQ(store.getString("text"), "quote \" slash \\ é");
}

// The store owns its backend. The file has been read by the time this returns, which the
// corrupt-file tests rely on when they look for the moved copy straight afterwards.
KeyValueStore openStore(const std::filesystem::path& file) {
    KeyValueStore store;
    store.setBackend(std::make_unique<FileStore>(file));
    return store;
}

// The cast is unchecked, so pass only stores made by openStore; on any other backend the behaviour
// is undefined.
FileStore& fileBackend(KeyValueStore& store) { return static_cast<FileStore&>(store.backend()); }

TEST(KeyValueStore, WrongTypeOrMissingKeyReadsAsDefault) {
    KeyValueStore store;
    store.setInt("n", 3);
    store.setString("s", "word");
    EXPECT_EQ(store.getInt("n", 9), 3);
    EXPECT_EQ(store.getBool("n", true), true);
    // Getting 2.5 and not 3.0 shows that a stored int is not converted to float.
    EXPECT_EQ(store.getFloat("n", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("n", "d"), "d");
    EXPECT_EQ(store.getInt("s", 4), 4);
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getBool("absent"), false);
    EXPECT_EQ(store.getString("absent"), "");
    store.setBool("n", false);  // a later write replaces the type
    EXPECT_EQ(store.getInt("n", 9), 9);
    EXPECT_FALSE(store.getBool("n", true));
}

TEST(KeyValueStore, SetAndFlushAreTraced) {
    // The recorder has to exist before the first set, or that event is missed.
    TraceRecorder trace;
    KeyValueStore store;
    store.setBool("b", true);
    store.setInt("i", 2);
    store.setFloat("f", 1.0f);
    store.setString("s", "x");
    store.flush();
    const auto events = trace.named("store");
    // Four sets and one flush. This is an ASSERT because the indexing below would run past the end
    // of a shorter list.
    ASSERT_EQ(events.size(), 5u);
    using nlohmann::json;
    EXPECT_EQ(events[0].fields,
              json({{"op", "set"}, {"key", "b"}, {"type", "bool"}, {"value", true}}));
    EXPECT_EQ(events[1].fields, json({{"op", "set"}, {"key", "i"}, {"type", "int"}, {"value", 2}}));
    // Checked field by field because the JSON library treats 1 and 1.0 as equal, so comparing
    // whole objects would not notice a float traced as an integer.
    EXPECT_EQ(events[2].fields["type"], "float");
    EXPECT_TRUE(events[2].fields["value"].is_number_float());
    EXPECT_EQ(events[2].fields["value"].get<float>(), 1.0f);
    EXPECT_EQ(events[3].fields,
              json({{"op", "set"}, {"key", "s"}, {"type", "string"}, {"value", "x"}}));
    EXPECT_EQ(events[4].fields, json({{"op", "flush"}}));
}

TEST(FileStore, MissingFileIsEmptyAndNotCreatedUntilFlush) {
    ScratchDir dir;
    KeyValueStore store = openStore(dir / "store.json");
    EXPECT_EQ(store.getInt("SpineResetData"), 0);
    // Opening and reading leave the disk untouched; the file first appears with the flush below.
    EXPECT_FALSE(std::filesystem::exists(dir / "store.json"));
    store.setInt("SpineResetData", 1000);
    store.flush();
    EXPECT_TRUE(std::filesystem::exists(dir / "store.json"));
    // The flush writes to this temporary name and renames it over the real one, so nothing is left
    // under it after a success.
    EXPECT_FALSE(std::filesystem::exists(dir / "store.json.tmp"));
}

TEST(FileStore, EveryTypeSurvivesReopening) {
    ScratchDir dir;
    {
        KeyValueStore store = openStore(dir / "store.json");
        writeEveryType(store);
        store.flush();
    }
    KeyValueStore reopened = openStore(dir / "store.json");
    expectEveryType(reopened);
    // An empty path means that loading did not set the file aside as damaged.
    EXPECT_TRUE(fileBackend(reopened).corruptCopy().empty());
}

TEST(FileStore, NonFiniteFloatsSurviveReopening) {
    ScratchDir dir;
    {
        KeyValueStore store = openStore(dir / "store.json");
        // JSON has no number for NaN or the infinities, so these values need a form of their own
        // in the file.
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setFloat("inf", std::numeric_limits<float>::infinity());
        store.setFloat("-inf", -std::numeric_limits<float>::infinity());
        store.flush();
    }
    KeyValueStore reopened = openStore(dir / "store.json");
    // NaN is not equal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(reopened.getFloat("nan")));
    EXPECT_EQ(reopened.getFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(reopened.getFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(fileBackend(reopened).corruptCopy().empty());
}

TEST(FileStore, WriteInterruptedBeforeRenameLeavesTheOldFile) {
    ScratchDir dir;
    const auto file = dir / "store.json";
    {
        KeyValueStore store = openStore(file);
        writeEveryType(store);
        store.flush();
    }
    const std::string before = readText(file);
    {
        KeyValueStore store = openStore(file);
        // With this on, flush stops once the temporary file is written: the new values exist only
        // there, and store.json keeps the old ones.
        fileBackend(store).simulateCrashBeforeRename(true);
        store.setInt("SpineResetData", 2000);
        store.setString("1000", "changed");
        store.flush();
        EXPECT_TRUE(std::filesystem::exists(dir / "store.json.tmp"));
    }
    EXPECT_EQ(readText(file), before);
    KeyValueStore reopened = openStore(file);
    expectEveryType(reopened);
    EXPECT_TRUE(fileBackend(reopened).corruptCopy().empty());

    // The leftover temporary file does not get in the way of the next write.
    reopened.setInt("SpineResetData", 3000);
    reopened.flush();
    // Of the three values written in this test, 1000, 2000 and 3000, only the last may be read
    // here.
    EXPECT_EQ(openStore(file).getInt("SpineResetData"), 3000);
}

TEST(FileStore, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Each text fails at a different level: an empty file, a cut-off one, a root that is not an
    // object, an entry that is not an object, then wrong, fractional and too large values
    // (99999999999 is above the int limit of 2147483647), an unknown type and a missing value. The
    // last one pairs a good entry with a bad one.
    const std::string damaged[] = {
        "",
        "{\"SpineIndex\": {\"type\": \"int\", \"val",
        "[1, 2]",
        "{\"SpineIndex\": 1}",
        "{\"SpineIndex\": {\"type\": \"int\", \"value\": \"one\"}}",
        "{\"SpineIndex\": {\"type\": \"int\", \"value\": 1.5}}",
        "{\"SpineIndex\": {\"type\": \"int\", \"value\": 99999999999}}",
        "{\"SpineIndex\": {\"type\": \"colour\", \"value\": 1}}",
        "{\"SpineIndex\": {\"type\": \"float\"}}",
        "{\"ok\": {\"type\": \"bool\", \"value\": true}, \"bad\": {\"type\": \"bool\", \"value\": "
        "1}}",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // A new folder for each text, so corrupt-1 is free every time.
        ScratchDir dir;
        const auto file = dir / "store.json";
        writeText(file, text);
        ::testing::internal::CaptureStderr();
        KeyValueStore store = openStore(file);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("store.json.corrupt-1"), std::string::npos) << log;
        EXPECT_EQ(fileBackend(store).corruptCopy(), dir / "store.json.corrupt-1");
        EXPECT_EQ(readText(dir / "store.json.corrupt-1"), text);
        // The damaged file is moved, not copied, which leaves its name free for the next flush.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(store.getInt("SpineIndex", -1), -1);
        // One bad entry rejects the whole file: in the last text "ok" is valid and true, yet it
        // reads as the default false.
        EXPECT_FALSE(store.getBool("ok"));
    }
}

TEST(FileStore, EachCorruptFileGetsTheFirstFreeName) {
    ScratchDir dir;
    const auto file = dir / "store.json";
    // With corrupt-1 taken, the first damage goes to corrupt-2 and the second to corrupt-3; no
    // earlier copy is overwritten.
    writeText(dir / "store.json.corrupt-1", "older");
    writeText(file, "first damage");
    KeyValueStore first = openStore(file);
    EXPECT_EQ(fileBackend(first).corruptCopy(), dir / "store.json.corrupt-2");
    writeText(file, "second damage");
    KeyValueStore second = openStore(file);
    EXPECT_EQ(fileBackend(second).corruptCopy(), dir / "store.json.corrupt-3");
    EXPECT_EQ(readText(dir / "store.json.corrupt-1"), "older");
    EXPECT_EQ(readText(dir / "store.json.corrupt-2"), "first damage");
}

}  // namespace

// A path that is not a store file is never moved aside, replaced, or opened for writing (a
// pipe is not even opened: reading one would wait for a writer that never comes).
TEST(FileStore, PathThatIsNotARegularFileIsLeftAlone) {
    ScratchDir dir;
    const auto folder = dir / "folder";
    std::filesystem::create_directories(folder / "inside");
    const auto pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The link's target does not exist, so opening it for writing would create "nowhere"; the
    // check after the loop rules that out.
    const auto dangling = dir / "dangling";
    std::filesystem::create_symlink(dir / "nowhere", dangling);
    const std::filesystem::path paths[] = {folder, pipe, "/dev/null", dangling};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.string());
        EXPECT_TRUE(FileStore::unusable(path).has_value());
        ::testing::internal::CaptureStderr();
        {
            // The inner scope ends the store before the folder is inspected, so its destruction is
            // covered too.
            KeyValueStore store = openStore(path);
            store.setInt("SpineIndex", 1);
            store.flush();
            EXPECT_EQ(store.getInt("SpineIndex"), 1) << "kept in memory";
        }
        ::testing::internal::GetCapturedStderr();
        // The error_code overload reports a failed lookup without throwing, so one odd path cannot
        // end the test early.
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".corrupt-1", ec));
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp", ec));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    // A missing file is usable as long as its folder exists, since a flush can create it; a
    // missing folder is not.
    EXPECT_FALSE(FileStore::unusable(dir / "store.json").has_value()) << "missing is fine";
    EXPECT_TRUE(FileStore::unusable(dir / "no" / "store.json").has_value()) << "no folder";
}

// Through a link the named file is kept up to date; the link stays a link.
TEST(FileStore, LinkToAStoreFileIsWrittenThrough) {
    ScratchDir dir;
    const auto real = dir / "real.json";
    const auto link = dir / "link.json";
    {
        KeyValueStore store = openStore(real);
        store.setInt("SpineIndex", 1);
        store.flush();
    }
    std::filesystem::create_symlink(real, link);
    {
        KeyValueStore store = openStore(link);
        EXPECT_EQ(store.getInt("SpineIndex"), 1);
        store.setInt("SpineIndex", 2);
        store.flush();
    }
    // Renaming a temporary file over the link itself would turn it into a regular file and leave
    // real.json at 1.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(openStore(real).getInt("SpineIndex"), 2);
}

// A temporary name taken by something that is not a file is not written into.
TEST(FileStore, TemporaryNameThatIsNotAFileIsNotWrittenInto) {
    ScratchDir dir;
    const auto file = dir / "store.json";
    const auto elsewhere = dir / "elsewhere";
    // Writing to the temporary name would follow this link and create "elsewhere".
    std::filesystem::create_symlink(elsewhere, dir / "store.json.tmp");
    ::testing::internal::CaptureStderr();
    {
        KeyValueStore store = openStore(file);
        store.setInt("SpineIndex", 1);
        store.flush();
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    // With its temporary name blocked, flush gives up and does not write store.json directly.
    EXPECT_FALSE(std::filesystem::exists(file));
}
