// `mapleday --headless` as a whole, in process: exit statuses and their messages, the event
// log, the store file, and a short monkey run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "driver/Driver.h"
#include "engine/base/Log.h"

namespace {

// Each test gets its own temporary folder, a way to run the whole program in this process and the
// captured error text in err. A fresh run() overwrites err, so a test must check it before the
// next run.
class Headless : public ::testing::Test {
  protected:
    void SetUp() override {
        // The level is global to the process. TearDown sets it back to Info whatever it was
        // before, so a test that wants another level has to set it itself.
        engine::setMinimumLogLevel(engine::LogLevel::Error);
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the path, so TearDown has to remove the folder for the next one to start
        // empty.
        dir_ = std::filesystem::temp_directory_path() /
               ("driver_headless_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        engine::setMinimumLogLevel(engine::LogLevel::Info);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs a script with the given options; `err` gets what went to standard error.
    int run(const std::string& script, std::vector<std::string> extra = {}) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the script before the program opens it.
        std::ofstream(path("script.txt")) << script;
        std::vector<std::string> args = {"--headless", "--assets", MAPLEDAY_ASSETS_DIR, "--script",
                                         path("script.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        // gtest allows one capture of standard error at a time, so run() must not be called while
        // a test holds its own. A capture of standard output around it is fine.
        testing::internal::CaptureStderr();
        int status = driver::runHeadless(args);
        err = testing::internal::GetCapturedStderr();
        return status;
    }

    // A file that cannot be opened gives an empty vector, so check for that before using front().
    // A line that is not whole JSON makes parse throw, which fails the test.
    std::vector<nlohmann::json> logLines(const std::string& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path(file));
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path dir_;
    std::string err;
};

TEST_F(Headless, ExitStatusesNameTheLineAndWhatWasSeen) {
    struct Case {
        const char* script;
        std::vector<std::string> options;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"expect scene SplashScreen\nwait 1\nexpect scene Main_Screen\n", {"--no-render"}, 0, ""},
        {"wait 1\nexpect scene Level_Selection\n",
         {"--no-render"},
         1,
         "line 2: expect scene Level_Selection: the running scene is Main_Screen"},
        {"wait 1\nfly away\n", {"--no-render"}, 2, "line 2: unknown command"},
        {"wait 1\ntapnode nothing.png\n",
         {"--no-render"},
         2,
         "line 2: tapnode nothing.png: no visible node"},
        {"wait 1\nshot a.png\n", {"--no-render"}, 2, "line 2: shot a.png: shot needs drawing"},
        {"host NoSuchCallback 1\n", {"--no-render"}, 2, "line 1: host NoSuchCallback 1"},
        {"host FullAdClosedCallback maybe\n", {"--no-render"}, 2, "true or false"},
        {"wait 1\n", {"--no-render", "--seed", "x"}, 2, "--seed"},
        {"wait 1\n", {"--no-render", "--frobnicate"}, 2, "unknown option: --frobnicate"},
    };
    for (const Case& c : cases) {
        // The streamed message is built only after the comparison, so err already holds the text
        // of this run.
        EXPECT_EQ(run(c.script, c.options), c.status) << c.script << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.script << " -> " << err;
    }
}

// Paths given by mistake: one line naming the option, exit 2, and nothing at the path touched.
TEST_F(Headless, BadPathsAreNamedAndLeftAlone) {
    // The folder has something in it, so that moving it aside or replacing it would show in the
    // checks at the end.
    std::filesystem::create_directories(path("folder/inside"));
    // Opening a pipe with nobody at its other end normally blocks, so a program that opened the
    // store path before looking at its type would hang here.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    // A valid script, so that the store and asset cases can fail only through their own path.
    std::ofstream(path("script.txt")) << "wait 0.1\n";
    const std::string assets = MAPLEDAY_ASSETS_DIR;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--script", path("folder")}, "--script"},
        {{"--script", path("absent.txt")}, "--script"},
        {{"--script", path("script.txt"), "--store", path("folder")}, "--store"},
        {{"--script", path("script.txt"), "--store", "/dev/null"}, "--store"},
        {{"--script", path("script.txt"), "--store", path("pipe")}, "--store"},
        {{"--script", path("script.txt"), "--store", path("no/such/store.json")}, "--store"},
        {{"--script", path("script.txt"), "--assets", path("no_such_assets")}, "--assets"},
    };
    for (const Case& c : cases) {
        // The options of the case come last. The final case therefore gives --assets twice, and
        // the second, absent folder must be the one that counts.
        std::vector<std::string> args = {"--headless", "--no-render", "--assets", assets};
        args.insert(args.end(), c.args.begin(), c.args.end());
        testing::internal::CaptureStderr();
        // Called directly and not through run(), which would put its own --script in front of the
        // one under test.
        const int status = driver::runHeadless(args);
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << c.args[1] << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    }
    EXPECT_TRUE(std::filesystem::is_directory(path("folder/inside")));
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe")));
    // The three entries are folder, pipe and script.txt. A backup, a temporary file or a new store
    // beside them would make it four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3)
        << "nothing moved aside or written beside them";
}

TEST_F(Headless, LogRecordsTheStartAndTheFirstScenesAtFrameTimes) {
    ASSERT_EQ(run("wait 1\n", {"--no-render", "--log", path("log.jsonl")}), 0) << err;
    auto lines = logLines("log.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["ev"], "start");
    EXPECT_EQ(lines.front()["t"], 0.0);
    bool mainScreen = false;
    for (const auto& l : lines) {
        ASSERT_TRUE(l.contains("t") && l.contains("ev")) << l;
        // Times must fall on whole frames of 1/60 s. A time written as 0.016667 gives 1.00002
        // frames, within the tolerance that allows for rounded decimals.
        double frames = l["t"].get<double>() * 60;
        EXPECT_NEAR(frames, std::round(frames), 1e-3) << l;
        if (l["ev"] == "scene" && l["name"] == "Main_Screen") mainScreen = true;
        EXPECT_NE(l["ev"], "missing") << l;
    }
    EXPECT_TRUE(mainScreen);
}

TEST_F(Headless, StoreFileKeepsTheStartEntries) {
    ASSERT_EQ(run("wait 0.1\n", {"--no-render", "--store", path("store.json")}), 0) << err;
    std::ifstream in(path("store.json"));
    // Stops here if no store was written, before parse would throw on the unreadable stream.
    ASSERT_TRUE(in);
    auto store = nlohmann::json::parse(in);
    // Searching the whole text keeps the test independent of where in the store the entry sits.
    EXPECT_NE(store.dump().find("SpineResetData"), std::string::npos) << store;
}

TEST_F(Headless, ShotAndDumpWriteTheirFiles) {
    std::string script = "wait 1\nshot " + path("main.png") + "\ndump " + path("main.json") + "\n";
    // Run without --no-render, because shot is refused when nothing is drawn.
    ASSERT_EQ(run(script), 0) << err;
    EXPECT_GT(std::filesystem::file_size(path("main.png")), 1000u);
    std::ifstream in(path("main.json"));
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["scene"], "Main_Screen");
    // The root is the scene itself and the screen is its first child. A missing key reads as null
    // and so fails the comparison.
    EXPECT_EQ(dump["root"]["children"][0]["class"], "Main_Screen");
}

TEST_F(Headless, MonkeyIsRepeatableFromItsSeed) {
    // The script is empty, so the monkey's own events are all that drives the game. The log is
    // returned as raw text, to be compared byte for byte.
    auto monkeyRun = [&](const std::string& log) {
        testing::internal::CaptureStdout();
        int status = run("", {"--no-render", "--monkey", "300", "--seed", "5", "--log", path(log)});
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << err << out;
        EXPECT_NE(out.find("monkey: 300 events, "), std::string::npos) << out;
        std::ifstream in(path(log));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Both runs share one process, so anything the first leaves behind that steers the second
    // shows up as a difference between the logs.
    std::string first = monkeyRun("a.jsonl"), second = monkeyRun("b.jsonl");
    EXPECT_EQ(first, second);
    // The monkey's totals are the last line of the log.
    auto last = logLines("a.jsonl").back();
    EXPECT_EQ(last["ev"], "monkey");
    EXPECT_EQ(last["events"], 300);
    EXPECT_EQ(last["faults"], 0);
}

}  // namespace
