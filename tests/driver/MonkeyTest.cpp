// Monkey faults: a scene that is no known screen, and a crash turned into a report and status 3.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "SceneFixture.h"
#include "driver/CrashGuard.h"
#include "driver/EventLog.h"
#include "driver/Monkey.h"
#include "driver/Session.h"

namespace {

driver::SessionSetup quietSetup() {
    driver::SessionSetup setup;
    setup.assets = MAPLEDAY_ASSETS_DIR;
    setup.render = false;
    return setup;
}

TEST(Monkey, AScreenThatIsNotRegisteredIsAFault) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    driver::EventLog log;
    driver::Session session(quietSetup());
    ASSERT_TRUE(session.started());
    engine::Scene* stranger = engine::Scene::create();
    stranger->addChild(TestScreen::create());
    engine::Director::instance().replaceScene(stranger);
    std::ostringstream out, err;
    testing::internal::CaptureStderr();  // the recent events go straight to standard error
    auto report = driver::runMonkey(session, log, 4, 50, out, err);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.faults, 1);
    EXPECT_EQ(report.events, 1);
    EXPECT_NE(err.str().find("no known screen (TestScreen)"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("seed 4"), std::string::npos) << err.str();
    EXPECT_EQ(out.str().substr(0, 18), "monkey: 1 events, ");
    EXPECT_NE(out.str().find("1 faults"), std::string::npos);
}

TEST(Monkey, KnownScreensGiveNoFaultAndAreCounted) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    driver::EventLog log;
    driver::Session session(quietSetup());
    std::ostringstream out, err;
    auto report = driver::runMonkey(session, log, 9, 200, out, err);
    EXPECT_EQ(report.faults, 0) << err.str();
    EXPECT_EQ(report.events, 200);
    EXPECT_TRUE(report.screens.count("SplashScreen") || report.screens.count("Main_Screen"));
}

TEST(MonkeyDeathTest, ACrashPrintsTheSeedAndLastEventsAndExitsWith3) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            driver::crash::install(42);
            driver::crash::note(17, "tap 10 20 on Main_Screen");
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(3), "event 17, seed 42(.|\n)*17 tap 10 20 on Main_Screen");
}

}  // namespace
