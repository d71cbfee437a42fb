// Every path option of both programs pointed at what people pass by mistake: the window
// (`mapleday`, up to its path checks; with no display it stops there with exit 1) and the
// headless driver. Each case gives its exit status and its one line, and the user's files
// are left as they were. Read-only cases hold when run as root too: the mode is what counts.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "TempFolder.h"
#include "desktop/WindowRunner.h"
#include "driver/Driver.h"
#include "engine/base/Log.h"
#include "engine/store/FileStore.h"

namespace {

namespace fs = std::filesystem;

// Runs the driver and the window on a table of awkward paths and checks exit status, stderr and
// what is left on disk. Each run gets a folder of its own, filled by makeFiles; snapshot describes
// it before and after, and the two maps must match. The fixture takes the display variables away
// first, so a window run whose paths are accepted ends for want of a display. The last test forks
// a child without root's rights, because root could enter a closed folder.
void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kStore =
    "{\n  \"SpineIndex\": {\n    \"type\": \"int\",\n    \"value\": 7\n  }\n}\n";

// What people pass by mistake, all in one folder.
void makeFiles(const fs::path& dir) {
    write(dir / "s.txt", "wait 0.1\n");
    write(dir / "st.json", kStore);
    write(dir / "ro.json", kStore);
    fs::permissions(dir / "ro.json", fs::perms(0444));
    write(dir / "ro.log", "an old log\n");
    fs::permissions(dir / "ro.log", fs::perms(0444));
    fs::create_directories(dir / "rodir");
    write(dir / "rodir" / "st.json", kStore);
    // The folder loses its write permission only after st.json is in it; the other way round an
    // ordinary user could not create the file.
    fs::permissions(dir / "rodir", fs::perms(0555));
    fs::create_directories(dir / "folder" / "inside");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "st.json", dir / "link.json");
    // Points back at the case's own folder, so dirlink/st.json and st.json are two spellings of
    // one file, and dirlink/new.json does the same for a file that does not exist yet.
    fs::create_directory_symlink(dir, dir / "dirlink");
    write(dir / "huge.json", "{}");
    fs::resize_file(dir / "huge.json", engine::FileStore::kMaxBytes + 1);  // sparse
    write(dir / "huge.txt", "wait 1\n");
    fs::resize_file(dir / "huge.txt", (16u << 20) + 1);
    write(dir / "deep.json", std::string(100000, '['));
    write(dir / "empty.txt", "");
    write(dir / "empty.json", "");
    write(dir / "dump.txt", "wait 0.1\ndump " + (dir / "st.json").string() + "\n");
}

// Everything in the folder as it stands: kind, mode, link target, size and contents.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    // The iterator does not follow folder links by default, so dirlink, which leads back here, is
    // listed once as a link and not walked without end.
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::end(it); ++it) {
        const fs::path& p = it->path();
        // symlink_status describes the link itself; status would describe its target, and a link
        // replaced by a file could go unnoticed.
        const auto status = fs::symlink_status(p);
        std::string& entry = out[fs::relative(p, dir).string()];
        entry =
            std::to_string(int(status.type())) + " " + std::to_string(int(status.permissions()));
        // Only regular files are opened: reading the FIFO would wait for a writer. From 1 MiB up
        // the size alone is recorded, so the huge files are not read in, while deep.json with its
        // 100000 bytes is compared whole.
        if (fs::is_symlink(status))
            entry += " -> " + fs::read_symlink(p).string();
        else if (fs::is_regular_file(status))
            entry += " " + std::to_string(fs::file_size(p)) +
                     (fs::file_size(p) < (1u << 20) ? " " + read(p) : "");
    }
    return out;
}

struct Outcome {
    int status;        // -1: the program has no such option
    const char* says;  // the one line's words; empty: no line
};

struct Case {
    const char* name;
    std::vector<std::string> args;  // "@x" is the file x in the case's folder
    Outcome driver, window;
    const char* keptAside = nullptr;  // a corrupt store moved to "<name>.corrupt-1"
    bool windowOpensOutputs = false;  // the window reaches its outputs only with a display
};

constexpr int kNone = -1;
// Together with status 1 this shows that the window accepted the paths: it got as far as looking
// for a display.
const char* const kNoDisplay = "no display found";

// Status 2 is a refused path; an accepted one gives 0 from the driver and 1 from the window. For
// the read-only store the driver runs and says "is read-only", while the window's single line is
// about the display, so it may not print the warning before that point.
const Case kCases[] = {
    {"folder as the store", {"--store", "@folder"}, {2, "is a folder"}, {2, "is a folder"}},
    {"folder as the log", {"--log", "@folder"}, {2, "is a folder"}, {2, "is a folder"}},
    {"folder as the script", {"--script", "@folder"}, {2, "is a folder"}, {kNone, ""}},
    {"folder as the recording", {"--record", "@folder"}, {kNone, ""}, {2, "is a folder"}},
    {"FIFO as the store", {"--store", "@fifo"}, {2, "is a pipe"}, {2, "is a pipe"}},
    {"FIFO as the log",
     {"--log", "@fifo"},
     {2, "is a pipe with no reader"},
     {2, "is a pipe with no reader"},
     nullptr,
     true},
    {"FIFO as the recording",
     {"--record", "@fifo"},
     {kNone, ""},
     {2, "is a pipe with no reader"},
     nullptr,
     true},
    {"device as the store", {"--store", "/dev/null"}, {2, "is a device"}, {2, "is a device"}},
    {"device as the log", {"--log", "/dev/null"}, {0, ""}, {1, kNoDisplay}},
    {"device as the script", {"--script", "/dev/null"}, {0, ""}, {kNone, ""}},
    {"/dev/zero as the script", {"--script", "/dev/zero"}, {2, "larger than 16 MB"}, {kNone, ""}},
    {"/dev/zero as the store", {"--store", "/dev/zero"}, {2, "is a device"}, {2, "is a device"}},
    {"/dev/full as the script", {"--script", "/dev/full"}, {2, "larger than 16 MB"}, {kNone, ""}},
    {"/dev/full as the log",
     {"--log", "/dev/full"},
     {2, "cannot write the log /dev/full: No space left on device"},
     {2, "cannot write the log /dev/full: No space left on device"},
     nullptr,
     true},
    {"/dev/full as the recording",
     {"--record", "/dev/full"},
     {kNone, ""},
     {2, "cannot write the recording /dev/full: No space left on device"},
     nullptr,
     true},
    {"read-only store", {"--store", "@ro.json"}, {0, "is read-only"}, {1, kNoDisplay}},
    {"read-only log", {"--log", "@ro.log"}, {2, "is read-only"}, {2, "is read-only"}},
    {"read-only recording", {"--record", "@ro.log"}, {kNone, ""}, {2, "is read-only"}},
    {"store in a read-only folder",
     {"--store", "@rodir/st.json"},
     {0, "its folder is read-only"},
     {1, kNoDisplay}},
    {"log in a read-only folder",
     {"--log", "@rodir/new.log"},
     {2, "its folder is read-only"},
     {2, "its folder is read-only"}},
    {"the store as the log",
     {"--store", "@st.json", "--log", "@st.json"},
     {2, "are the same file"},
     {2, "are the same file"}},
    {"the store as the recording",
     {"--record", "@st.json", "--store", "@st.json"},
     {kNone, ""},
     {2, "are the same file"}},
    {"the script as the log",
     {"--script", "@s.txt", "--log", "@s.txt"},
     {2, "are the same file"},
     {kNone, ""}},
    {"the store as a dump line",
     {"--script", "@dump.txt", "--store", "@st.json"},
     {2, "line 2 (dump)"},
     {kNone, ""}},
    {"a new file twice",
     {"--store", "@new.json", "--log", "@dirlink/new.json"},
     {2, "are the same file"},
     {2, "are the same file"}},
    {"the store's temporary file as the log",
     {"--store", "@st.json", "--log", "@st.json.tmp"},
     {2, "are the same file"},
     {2, "are the same file"}},
    {"a link to the store as the log",
     {"--store", "@st.json", "--log", "@link.json"},
     {2, "are the same file"},
     {2, "are the same file"}},
    {"the store through a folder link",
     {"--store", "@st.json", "--log", "@dirlink/st.json"},
     {2, "are the same file"},
     {2, "are the same file"}},
    {"huge store", {"--store", "@huge.json"}, {2, "larger than 16 MB"}, {2, "larger than 16 MB"}},
    {"huge script", {"--script", "@huge.txt"}, {2, "larger than 16 MB"}, {kNone, ""}},
    {"deep store", {"--store", "@deep.json"}, {0, "kept as"}, {1, kNoDisplay}, "deep.json"},
    {"empty script", {"--script", "@empty.txt"}, {0, ""}, {kNone, ""}},
    {"empty store", {"--store", "@empty.json"}, {0, "kept as"}, {1, kNoDisplay}, "empty.json"},
    {"store in a missing folder",
     {"--store", "@no/such/st.json"},
     {2, "does not exist"},
     {2, "does not exist"}},
    {"log in a missing folder",
     {"--log", "@no/such/x.log"},
     {2, "does not exist"},
     {2, "does not exist"}},
};

bool has(const std::vector<std::string>& args, const std::string& option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

// A window that opened after all (a check that let a bad path through) is closed again, so
// the case fails instead of hanging.
int runWindowGuarded(const std::vector<std::string>& args) {
    // Shared by both threads, so atomic. The guard looks at it every 10 ms, 2000 times at most,
    // which gives the window about 20 s before it is closed.
    std::atomic<bool> done = false;
    std::thread guard([&] {
        for (int i = 0; i < 2000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done || !SDL_WasInit(SDL_INIT_VIDEO)) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    const int status = desktop::runWindow(args);
    done = true;
    // The guard reads done, a local of this function, so it has to end before the return. With
    // done set it stops within about 10 ms.
    guard.join();
    return status;
}

class UserFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Messages below a warning would add lines to stderr and break the count of exactly one
        // line.
        engine::setMinimumLogLevel(engine::LogLevel::Warning);
        // The first two name a display, the third could choose a driver that needs none; any of
        // them left in place could let the window open.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            if (const char* v = std::getenv(name)) saved_[name] = v;
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        engine::setMinimumLogLevel(engine::LogLevel::Info);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::map<std::string, std::string> saved_;
};

TEST_F(UserFiles, EveryMistakenPathGetsItsStatusItsLineAndLeavesTheFilesAlone) {
    const fs::path root = desktop::testing::freshTempFolder();
    int n = 0;
    for (const Case& c : kCases) {
        for (const bool window : {false, true}) {
            const Outcome& expected = window ? c.window : c.driver;
            if (expected.status == kNone) continue;
            SCOPED_TRACE(std::string(window ? "window: " : "driver: ") + c.name);
            const fs::path dir = root / std::to_string(++n);
            fs::create_directories(dir);
            makeFiles(dir);
            std::vector<std::string> args = {"--assets", MAPLEDAY_ASSETS_DIR};
            // In folder 1, "@folder" becomes 1/folder under the root; "/dev/null" and the option
            // names do not start with @ and pass unchanged.
            for (const std::string& a : c.args)
                args.push_back(a[0] == '@' ? (dir / a.substr(1)).string() : a);
            if (!window) {
                args.insert(args.begin(), {"--headless", "--no-render"});
                if (!has(c.args, "--script"))
                    args.insert(args.end(), {"--script", (dir / "s.txt").string()});
            } else if (!has(c.args, "--store")) {
                args.insert(args.end(), {"--store", (dir / "st.json").string()});
            }
            // SDL's offscreen and dummy drivers need no screen or sound card, so these runs get
            // past the display check to where the outputs are opened.
            if (window && c.windowOpensOutputs) {
                ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
                ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            }
            const auto before = snapshot(dir);
            ::testing::internal::CaptureStderr();
            const int status = window ? runWindowGuarded(args) : driver::runHeadless(args);
            const std::string err = ::testing::internal::GetCapturedStderr();
            ::unsetenv("SDL_VIDEODRIVER");

            EXPECT_EQ(status, expected.status) << err;
            // False for an empty string, whose first character is its terminator; stderr must then
            // hold no line at all.
            const bool line = *expected.says;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), line ? 1 : 0) << err;
            if (line) {
                EXPECT_NE(err.find(expected.says), std::string::npos) << err;
            }
            auto after = snapshot(dir);
            if (c.keptAside && !window) {
                // The damaged file, whole, under its new name; a fresh store in its place.
                const std::string aside = std::string(c.keptAside) + ".corrupt-1";
                // The entries hold mode, size and contents, so equality means a plain move. If the
                // file is missing, after[aside] makes an empty entry and the check fails without
                // an exception.
                EXPECT_EQ(after[aside], before.at(c.keptAside));
                after.erase(aside);
                // With the two expected changes undone in the map, the comparison below still
                // covers the rest of the folder. What the fresh store holds is not compared.
                after[c.keptAside] = before.at(c.keptAside);
            }
            EXPECT_EQ(after, before) << "the user's files are as they were";
            // Removing st.json needs write permission on its folder, so without this remove_all
            // would fail for an ordinary user. It comes after the second snapshot, which has to
            // see 0555.
            fs::permissions(dir / "rodir", fs::perms(0755));
        }
    }
    fs::remove_all(root);
}

// The result of `run` in a child process that cannot read what a 0000 folder holds: as root
// (who reads anything) the child gives up root first.
std::pair<int, std::string> runUnprivileged(const std::function<int()>& run) {
    // Carries the child's stderr to the parent. A child is used because giving up root this way
    // cannot be undone, and the test process still needs its rights.
    int pipe[2];
    if (::pipe(pipe) != 0) return {-1, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::dup2(pipe[1], STDERR_FILENO);
        // The group goes first: after setuid the process may no longer change it. Status 99 stands
        // apart from the expected 2, so a failed change is not taken for a refused path.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        const int status = run();
        // _exit runs no exit handlers and flushes no stdio buffers, so the test runner's cleanup
        // does not happen a second time in the child, and stderr has to be flushed by hand.
        std::fflush(stderr);
        ::_exit(status);
    }
    ::close(pipe[1]);
    std::string err;
    char buffer[4096];
    // read returns 0 only when no write end is open, hence the close above. The pipe is emptied
    // before waitpid, since a child with more output than the pipe holds would block and never
    // exit.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

// Behind a folder nobody may enter, a path is "permission denied", not "does not exist".
TEST_F(UserFiles, AnUnreadableParentIsPermissionDenied) {
    const fs::path dir = desktop::testing::freshTempFolder();
    // After giving up root the child is another user and has to be able to enter this folder;
    // otherwise the refusal would come from here and not from locked.
    fs::permissions(dir, fs::perms(0755));
    write(dir / "s.txt", "wait 0.1\n");
    write(dir / "st.json", kStore);
    fs::create_directories(dir / "locked" / "assets");
    write(dir / "locked" / "s.txt", "wait 0.1\n");
    write(dir / "locked" / "st.json", kStore);
    fs::permissions(dir / "locked", fs::perms(0));
    const std::string locked = (dir / "locked").string(), script = (dir / "s.txt").string();
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"--assets", {"--assets", locked + "/assets"}},
        {"--store", {"--assets", MAPLEDAY_ASSETS_DIR, "--store", locked + "/st.json"}},
        {"--log", {"--assets", MAPLEDAY_ASSETS_DIR, "--log", locked + "/new.log"}},
    };
    for (const auto& [option, args] : cases)
        for (const bool window : {false, true}) {
            SCOPED_TRACE(std::string(window ? "window " : "driver ") + option);
            auto [status, err] = runUnprivileged([&, args = args] {
                if (window) {
                    std::vector<std::string> all = args;
                    if (!has(all, "--store"))
                        all.insert(all.end(), {"--store", (dir / "st.json").string()});
                    return desktop::runWindow(all);
                }
                std::vector<std::string> all = {"--headless", "--no-render", "--script", script};
                all.insert(all.end(), args.begin(), args.end());
                return driver::runHeadless(all);
            });
            EXPECT_EQ(status, 2) << err;
            EXPECT_NE(err.find(option), std::string::npos) << err;
            EXPECT_NE(err.find("permission denied"), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    {
        // Has a run of its own because the window has no --script and the driver runs above
        // already pass one.
        auto [status, err] = runUnprivileged([&] {
            return driver::runHeadless({"--headless", "--no-render", "--assets",
                                        MAPLEDAY_ASSETS_DIR, "--script", locked + "/s.txt"});
        });
        EXPECT_EQ(status, 2) << err;
        EXPECT_NE(err.find("--script " + locked + "/s.txt: permission denied"), std::string::npos)
            << err;
    }
    fs::permissions(dir / "locked", fs::perms(0755));
    EXPECT_EQ(read(dir / "locked" / "st.json"), kStore);
    fs::remove_all(dir);
}

}  // namespace
