/*
 * Exercises a typed key-value store and the backend that keeps it in a JSON file. Opening a store
 * loads the file, setters change entries in memory, and a flush writes a temporary file beside the
 * target and renames it into place. A damaged file is moved aside under a numbered name at
 * opening, while a path that cannot be used leaves the store working in memory only. Most tests
 * therefore write, flush and open a second store on the same path, because only that shows what
 * reached the disk. Where warnings are counted, standard error is captured until the store is
 * destroyed, since its destruction can print too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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
    // These values are matched one by one in expectEveryType, so the two functions have to change
    // together.
    store.setBool("Ad_Gravity_Bottom", true);
    store.setInt("SpineResetData", 1000);
    store.setInt("negative", -7);
    store.setFloat("Scale_Ratio", 1.0f);
    // 0.1f has no exact binary value and is later compared with ==, so the file must hold enough
    // digits to give back the same float.
    store.setFloat("fraction", 0.1f);
    store.setString("1000", "Boy");
    store.setString("empty", "");
    // The quote and backslash need escaping in JSON, and the accented letter is more than one byte
    // in UTF-8.
    store.setString("text", "quote \" slash \\ é");
}

// Where a default is passed, it differs from the stored value, so a lost entry cannot pass for a
// kept one.
void expectEveryType(KeyValueStore& store) {
    EXPECT_TRUE(store.getBool("Ad_Gravity_Bottom"));
    EXPECT_EQ(store.getInt("SpineResetData"), 1000);
    EXPECT_EQ(store.getInt("negative"), -7);
    EXPECT_EQ(store.getFloat("Scale_Ratio", 5), 1.0f);
    EXPECT_EQ(store.getInt("Scale_Ratio", 5), 5);  // a float 1.0 stays a float
    EXPECT_EQ(store.getFloat("fraction"), 0.1f);
    EXPECT_EQ(store.getString("1000"), "Boy");
    EXPECT_EQ(store.getString("empty", "x"), "");
    EXPECT_EQ(store.getString("text"), "quote \" slash \\ é");
}

// The file is loaded, and a damaged one moved aside, before this returns; the returned store owns
// its FileStore.
KeyValueStore openStore(const std::filesystem::path& file) {
    KeyValueStore store;
    store.setBackend(std::make_unique<FileStore>(file));
    return store;
}

// The cast is unchecked, so this may be used only on stores made by openStore. The reference lasts
// no longer than the store's backend.
FileStore& fileBackend(KeyValueStore& store) { return static_cast<FileStore&>(store.backend()); }

TEST(KeyValueStore, WrongTypeOrMissingKeyReadsAsDefault) {
    KeyValueStore store;
    store.setInt("n", 3);
    store.setString("s", "word");
    EXPECT_EQ(store.getInt("n", 9), 3);
    // Types are not converted into one another: the int 3 read as a float gives the default 2.5,
    // not 3.0.
    EXPECT_EQ(store.getBool("n", true), true);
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
    TraceRecorder trace;
    KeyValueStore store;
    store.setBool("b", true);
    store.setInt("i", 2);
    store.setFloat("f", 1.0f);
    store.setString("s", "x");
    store.flush();
    const auto events = trace.named("store");
    // An assertion that ends the test, because the lines below index events 0 to 4.
    ASSERT_EQ(events.size(), 5u);
    using nlohmann::json;
    EXPECT_EQ(events[0].fields,
              json({{"op", "set"}, {"key", "b"}, {"type", "bool"}, {"value", true}}));
    EXPECT_EQ(events[1].fields, json({{"op", "set"}, {"key", "i"}, {"type", "int"}, {"value", 2}}));
    EXPECT_EQ(events[2].fields["type"], "float");
    // The JSON library compares numbers across types, so 1 equals 1.0 there; the kind of number
    // has to be checked on its own.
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
    // Neither opening the store nor reading from it creates the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "store.json"));
    store.setInt("SpineResetData", 1000);
    store.flush();
    EXPECT_TRUE(std::filesystem::exists(dir / "store.json"));
    // The temporary file has become the store file by renaming, so none is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "store.json.tmp"));
}

TEST(FileStore, EveryTypeSurvivesReopening) {
    ScratchDir dir;
    {
        KeyValueStore store = openStore(dir / "store.json");
        writeEveryType(store);
        store.flush();
    }
    // A new store on the same path has nothing in memory from the first one, so every value must
    // come from the file.
    KeyValueStore reopened = openStore(dir / "store.json");
    expectEveryType(reopened);
    EXPECT_TRUE(fileBackend(reopened).corruptCopy().empty());
}

TEST(FileStore, NonFiniteFloatsSurviveReopening) {
    ScratchDir dir;
    {
        KeyValueStore store = openStore(dir / "store.json");
        // JSON has no literals for NaN or the infinities, so these values depend on the store's
        // own way of writing them.
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setFloat("inf", std::numeric_limits<float>::infinity());
        store.setFloat("-inf", -std::numeric_limits<float>::infinity());
        store.flush();
    }
    KeyValueStore reopened = openStore(dir / "store.json");
    // NaN compares unequal even to itself, so EXPECT_EQ could not be used here.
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
        // The next flush writes its temporary file but stops short of the rename, as if the
        // process had died in between.
        fileBackend(store).simulateCrashBeforeRename(true);
        store.setInt("SpineResetData", 2000);
        store.setString("1000", "changed");
        store.flush();
        // Shows that the flush did get as far as writing, so the unchanged file below is not due
        // to a skipped save.
        EXPECT_TRUE(std::filesystem::exists(dir / "store.json.tmp"));
    }
    EXPECT_EQ(readText(file), before);
    KeyValueStore reopened = openStore(file);
    // The old values come back, 1000 and "Boy" rather than 2000 and "changed": the leftover
    // temporary file is not loaded.
    expectEveryType(reopened);
    EXPECT_TRUE(fileBackend(reopened).corruptCopy().empty());

    // The leftover temporary file does not get in the way of the next write.
    reopened.setInt("SpineResetData", 3000);
    reopened.flush();
    EXPECT_EQ(openStore(file).getInt("SpineResetData"), 3000);
}

TEST(FileStore, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The damage runs from text that does not parse (empty, cut off) to valid JSON of the wrong
    // shape: an array at the top, an entry that is not an object, a value that does not fit its
    // type, an unknown type, a missing value. 99999999999 is a whole number but exceeds the 32-bit
    // int limit of 2147483647. The last text has one good entry beside a bad one.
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
        // A new folder for each text keeps the numbering at corrupt-1.
        ScratchDir dir;
        const auto file = dir / "store.json";
        writeText(file, text);
        ::testing::internal::CaptureStderr();
        KeyValueStore store = openStore(file);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("store.json.corrupt-1"), std::string::npos) << log;
        EXPECT_EQ(fileBackend(store).corruptCopy(), dir / "store.json.corrupt-1");
        EXPECT_EQ(readText(dir / "store.json.corrupt-1"), text);
        // The damaged file is moved, not copied, which leaves its name free for the next save.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(store.getInt("SpineIndex", -1), -1);
        // Matters for the last text: its valid "ok" entry is not salvaged, because one bad entry
        // rejects the whole file.
        EXPECT_FALSE(store.getBool("ok"));
    }
}

TEST(FileStore, EachCorruptFileGetsTheFirstFreeName) {
    ScratchDir dir;
    const auto file = dir / "store.json";
    // Takes the first number in advance, so the store has to look for the next free one instead of
    // overwriting an older copy.
    writeText(dir / "store.json.corrupt-1", "older");
    writeText(file, "first damage");
    KeyValueStore first = openStore(file);
    EXPECT_EQ(fileBackend(first).corruptCopy(), dir / "store.json.corrupt-2");
    // Opening the first store moved the file away, so this creates a new one under the same name.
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
    const auto dangling = dir / "dangling";
    std::filesystem::create_symlink(dir / "nowhere", dangling);
    // One path of each kind: a folder, a named pipe, a device and a link whose target does not
    // exist.
    const std::filesystem::path paths[] = {folder, pipe, "/dev/null", dangling};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.string());
        // The returned value holds the reason a path cannot be used; an empty one means it can.
        EXPECT_TRUE(FileStore::unusable(path).has_value());
        ::testing::internal::CaptureStderr();
        {
            KeyValueStore store = openStore(path);
            store.setInt("SpineIndex", 1);
            store.flush();
            EXPECT_EQ(store.getInt("SpineIndex"), 1) << "kept in memory";
        }
        ::testing::internal::GetCapturedStderr();
        // With an error code, exists() reports failure through `ec` instead of throwing and ending
        // the loop.
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".corrupt-1", ec));
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp", ec));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    // A missing file is usable as long as its folder exists, since the first flush creates it; a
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
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Reading the real file tells the two outcomes apart: a rename onto the link itself would have
    // replaced the link and left 1 here.
    EXPECT_EQ(openStore(real).getInt("SpineIndex"), 2);
}

// A temporary name taken by something that is not a file is not written into.
TEST(FileStore, TemporaryNameThatIsNotAFileIsNotWrittenInto) {
    ScratchDir dir;
    const auto file = dir / "store.json";
    const auto elsewhere = dir / "elsewhere";
    // Opening this name for writing in the ordinary way would follow the link and create
    // `elsewhere`.
    std::filesystem::create_symlink(elsewhere, dir / "store.json.tmp");
    ::testing::internal::CaptureStderr();
    {
        KeyValueStore store = openStore(file);
        store.setInt("SpineIndex", 1);
        store.flush();
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    // The save is given up altogether, so the store file does not appear either.
    EXPECT_FALSE(std::filesystem::exists(file));
}

namespace {

// status() follows links, so for a link this gives the mode of its target.
std::filesystem::perms modeOf(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions();
}

// Warning lines of the store on standard error.
long warningLines(const std::string& err) { return std::count(err.begin(), err.end(), '\n'); }

}  // namespace

// A save keeps who may read and write the file; a new store is the player's alone, or less
// as the umask says.
TEST(FileStore, SavingKeepsTheFilesMode) {
    using std::filesystem::perms;
    for (const perms mode : {perms(0600), perms(0640), perms(0644), perms(0660)}) {
        SCOPED_TRACE(int(mode));
        ScratchDir dir;
        const auto file = dir / "store.json";
        writeText(file, "{}");
        // Set explicitly, because the mode of a newly written file depends on the umask. The save
        // puts a new file in place by renaming, so the mode has to be carried over to it.
        std::filesystem::permissions(file, mode);
        KeyValueStore store = openStore(file);
        store.setInt("SpineIndex", 1);
        store.flush();
        EXPECT_EQ(modeOf(file), mode);
        EXPECT_EQ(openStore(file).getInt("SpineIndex"), 1) << "and it was saved";
    }
    // None of these masks takes bits away from 0600, so the result is the same for all three; with
    // mask 0, a file created as 0666 would show up as readable by everyone.
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(0)}) {
        ScratchDir dir;
        // The umask belongs to the whole process, so it is put back before the check and cannot
        // affect later tests.
        const mode_t old = ::umask(mask);
        KeyValueStore store = openStore(dir / "new.json");
        store.setInt("SpineIndex", 1);
        store.flush();
        ::umask(old);
        EXPECT_EQ(modeOf(dir / "new.json"), perms(0600)) << "umask " << mask;
    }
}

// A file or folder its owner made read-only is read and never replaced: one warning, and the
// entries stay usable in memory. The mode is what counts, so this holds when run as root too.
TEST(FileStore, ReadOnlyStoreIsReadAndNeverReplaced) {
    using std::filesystem::perms;
    struct Case {
        const char* name;
        bool folderReadOnly;
        // Text the warning must contain, which tells a read-only file from a read-only folder.
        const char* says;
    };
    for (const Case c :
         {Case{"file", false, "is read-only"}, Case{"folder", true, "its folder is read-only"}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto folder = dir / "in";
        std::filesystem::create_directories(folder);
        const auto file = folder / "store.json";
        {
            KeyValueStore store = openStore(file);
            store.setInt("SpineIndex", 7);
            store.flush();
        }
        const std::string before = readText(file);
        // The file becomes 0444. The folder becomes 0444 | 0111 = 0555, because without the search
        // bits the file inside could not be reached at all.
        std::filesystem::permissions(c.folderReadOnly ? folder : file,
                                     perms(0444) | perms(c.folderReadOnly ? 0111 : 0));
        ::testing::internal::CaptureStderr();
        {
            KeyValueStore store = openStore(file);
            EXPECT_EQ(store.getInt("SpineIndex"), 7) << "the entries are read";
            store.setInt("SpineIndex", 8);
            store.flush();
            // A second flush on the same read-only store must not add another warning to the one
            // expected below.
            store.flush();
            EXPECT_EQ(store.getInt("SpineIndex"), 8) << "and kept in memory";
            EXPECT_TRUE(fileBackend(store).memoryOnly());
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Makes the folder writable again; without that, an ordinary user could not delete what is
        // in it.
        std::filesystem::permissions(folder, perms(0755));
        EXPECT_EQ(warningLines(err), 1) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(readText(file), before);
        // The one entry is the store file itself; a leftover temporary or corrupt copy would make
        // it two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1)
            << "nothing written or moved beside it";
    }
}

// A file over the limit is never read (a front door refuses it); one nested deeper than a
// store can be is turned away without building it, and kept aside as any corrupt file.
TEST(FileStore, HugeAndDeepFilesAreTurnedAwayAtOnce) {
    ScratchDir dir;
    const auto huge = dir / "huge.json";
    writeText(huge, "{}");
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(huge, FileStore::kMaxBytes + 1);  // sparse: no disk used
    const auto why = FileStore::unusable(huge);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("larger than 16 MB"), std::string::npos) << *why;
    ::testing::internal::CaptureStderr();
    {
        KeyValueStore store = openStore(huge);
        store.setInt("SpineIndex", 1);
        store.flush();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warningLines(err), 1) << err;
    EXPECT_EQ(std::filesystem::file_size(huge), FileStore::kMaxBytes + 1) << "left as it was";
    // The padded file is not valid JSON, yet it is not set aside as corrupt: its size rules it out
    // before the content counts.
    EXPECT_FALSE(std::filesystem::exists(dir / "huge.json.corrupt-1"));

    // A million open brackets could exhaust the stack of a parser that recurses once per level.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    // The arrays alone reach kMaxDepth and sit inside two objects, which takes the text just past
    // the depth limit.
    const std::string nested =
        "{\"a\": {\"type\": \"int\", \"value\": " + std::string(FileStore::kMaxDepth, '[') + "1" +
        std::string(FileStore::kMaxDepth, ']') + "}}";
    for (const std::string& text : {deep, nested}) {
        writeText(dir / "deep.json", text);
        ::testing::internal::CaptureStderr();
        KeyValueStore store = openStore(dir / "deep.json");
        ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(fileBackend(store).corruptCopy().empty());
        EXPECT_EQ(readText(fileBackend(store).corruptCopy()), text);
        // Clears the copy away so that the second text starts from the same state as the first.
        std::filesystem::remove(fileBackend(store).corruptCopy());
    }
}

// A save that fails the same way each time (a full disk, here a folder at the temporary
// name) warns once when it first happens and gives the count once, at the end.
TEST(FileStore, TheSameWarningIsPrintedOnceWithACount) {
    ScratchDir dir;
    // A folder cannot be opened for writing as a file, so every save below fails in the same way.
    std::filesystem::create_directories(dir / "store.json.tmp");
    ::testing::internal::CaptureStderr();
    std::string during;
    {
        KeyValueStore store = openStore(dir / "store.json");
        for (int i = 1; i <= 7; ++i) {
            store.setInt("SpineIndex", i);
            store.flush();
        }
        // Splits the output while the store is still alive: this part holds what the seven flushes
        // printed, and the next capture takes what the store prints when it is destroyed at the
        // end of the block.
        during = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
    }
    const std::string after = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warningLines(during), 1) << during;
    EXPECT_NE(during.find("store.json.tmp"), std::string::npos) << during;
    EXPECT_EQ(warningLines(after), 1) << after;
    // Seven saves failed and the first was reported at once, which leaves 7 - 1 = 6 for the
    // closing count.
    EXPECT_NE(after.find("6 more times"), std::string::npos) << after;
}

// In a batch the file is saved once, when the outermost batch closes; a flush outside saves at
// once again.
TEST(FileStore, ABatchSavesOnceAtItsEnd) {
    ScratchDir dir;
    const auto file = dir / "store.json";
    KeyValueStore store = openStore(file);
    {
        KeyValueStore::Batch outer(store);
        {
            KeyValueStore::Batch inner(store);
            store.setInt("SpineIndex", 1);
            // Inside a batch a flush only asks for a save, and closing the inner batch does not
            // carry it out while the outer one is open.
            store.flush();
        }
        store.setInt("SpineResetData", 1000);
        store.flush();
        EXPECT_FALSE(std::filesystem::exists(file)) << "not saved inside the batch";
    }
    // The original store is still open, so a second one is opened to read the disk rather than the
    // first one's memory.
    EXPECT_EQ(openStore(file).getInt("SpineResetData"), 1000);
    EXPECT_EQ(openStore(file).getInt("SpineIndex"), 1);
    store.setInt("SpineIndex", 2);
    store.flush();
    EXPECT_EQ(openStore(file).getInt("SpineIndex"), 2);
}
