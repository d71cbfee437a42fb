// The monkey's fault detection, through the whole headless program: each kind of fault it
// reports is planted in a real run, and must come out as a report with the seed and the last
// events, and exit status 3.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <thread>

#include "DeathTestStyle.h"
#include "SceneFixture.h"
#include "driver/Driver.h"
#include "driver/Monkey.h"
#include "driver/NodeQuery.h"
#include "driver/Session.h"

namespace {

using Plant = std::function<void(driver::Session&)>;

// The program with a monkey of a few events; the plant goes in as the monkey starts.
int runProgram(const Plant& plant) {
    driver::setMonkeyStartHook(plant);
    return driver::runHeadless({"--headless", "--no-render", "--assets", MAPLEDAY_ASSETS_DIR,
                                "--monkey", "30", "--seed", "3"});
}

int runPlanted(const Plant& plant, std::string& out, std::string& err) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = runProgram(plant);
    err = testing::internal::GetCapturedStderr();
    out = testing::internal::GetCapturedStdout();
    driver::setMonkeyStartHook({});
    return status;
}

// Something the running screen does in its next frame.
Plant inNextFrame(std::function<void()> fault) {
    return [fault](driver::Session&) {
        driver::runningRoot()->scheduleOnce("planted fault", 0, [fault](float) { fault(); });
    };
}

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

TEST(MonkeyFaults, EachPlantedFaultIsReportedWithSeedAndLastEventsAndStatus3) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    struct Case {
        const char* kind;
        Plant plant;
        const char* says;
    };
    const Case cases[] = {
        {"exception", inNextFrame([] { throw std::runtime_error("planted trouble"); }),
         "exception: planted trouble"},
        {"exception of no standard type", inNextFrame([] { throw 7; }),
         "exception of unknown type"},
        // just over the 1 s limit of wall time
        {"slow frame", inNextFrame([] { sleepFor(1.1); }), "a frame took 1.1"},
        {"unknown screen",
         [](driver::Session&) {
             engine::Scene* stranger = engine::Scene::create();
             stranger->addChild(TestScreen::create());
             engine::Director::instance().replaceScene(stranger);
         },
         "no known screen (TestScreen)"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(runPlanted(c.plant, out, err), 3) << c.kind << "\n" << out << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.kind << "\n" << err;
        EXPECT_NE(err.find("(seed 3)"), std::string::npos) << c.kind << "\n" << err;
        EXPECT_NE(err.find("last events:\n  1 "), std::string::npos) << c.kind << "\n" << err;
        EXPECT_NE(out.find(" 1 faults\n"), std::string::npos) << c.kind << "\n" << out;
    }
}

TEST(MonkeyFaults, AFrameWellUnderTheLimitIsNoFault) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    std::string out, err;
    EXPECT_EQ(runPlanted(inNextFrame([] { sleepFor(0.5); }), out, err), 0) << out << err;
    EXPECT_NE(out.find("monkey: 30 events, "), std::string::npos) << out;
    EXPECT_NE(out.find(" 0 faults\n"), std::string::npos) << out;
}

// The watchdog and the crash guard end the process themselves.
TEST(MonkeyFaultsDeathTest, AHungFrameIsReportedAndExits3) {
    useThreadsafeDeathTests();
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    EXPECT_EXIT(
        runProgram(inNextFrame([] { sleepFor(60); })), testing::ExitedWithCode(3),
        "hung: a frame has not ended after 10 s, at event 1, seed 3(.|\n)*last events:\n  1 ");
}

TEST(MonkeyFaultsDeathTest, ACrashIsReportedAndExits3) {
    useThreadsafeDeathTests();
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    EXPECT_EXIT(runProgram(inNextFrame([] { std::raise(SIGSEGV); })), testing::ExitedWithCode(3),
                "crashed \\(signal 11\\) at event 1, seed 3(.|\n)*last events:\n  1 ");
}

}  // namespace
