// The monkey: a scene that is no known screen, a crash turned into a report and status 3, every
// registered screen reached, the summary per screen, and memory that stays flat.
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <set>
#include <sstream>

#include "DeathTestStyle.h"
#include "SceneFixture.h"
#include "app/Navigation.h"
#include "driver/CrashGuard.h"
#include "driver/EventLog.h"
#include "driver/MemoryUse.h"
#include "driver/Monkey.h"
#include "driver/Session.h"
#include "engine/core/Director.h"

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
    EXPECT_GE(report.frames, report.events);  // every event runs at least one frame
    EXPECT_TRUE(report.screens.count("SplashScreen") || report.screens.count("Main_Screen"));
}

// Reaching a screen means going there through the game's own navigation (title screen, the
// carousel's cards, the buttons the monkey finds), in seeded runs from the start of the game. A
// level that a carousel card starts must be reached that way, in the first run or else in a
// second one with another seed. Any other screen the runs miss is then started directly and given
// a short run of its own; the report says which screens were reached which way.
TEST(Monkey, ReachesEveryRegisteredScreen) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "where the monkey goes is the same in every build; the sanitizer build runs "
                    "the monkey itself (tests/monkey)";
#endif
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    driver::EventLog log;
    std::ostringstream out, err;
    std::set<std::string> reached;
    auto navigate = [&](uint32_t seed) {
        driver::Session session(quietSetup());
        ASSERT_TRUE(session.started());
        auto report = driver::runMonkey(session, log, seed, 20000, out, err);
        EXPECT_EQ(report.faults, 0) << err.str();
        reached.insert(report.screens.begin(), report.screens.end());
    };
    auto cardLevelMissed = [&] {
        for (const app::ScreenEntry& entry : app::screens())
            if (entry.card > 0 && !reached.count(entry.name)) return true;
        return false;
    };
    navigate(21);
    if (cardLevelMissed()) navigate(22);

    std::string byNavigation, direct;
    driver::Session session(quietSetup());
    for (const app::ScreenEntry& entry : app::screens()) {
        if (reached.count(entry.name)) {
            byNavigation += std::string(" ") + entry.name;
            continue;
        }
        EXPECT_EQ(entry.card, 0) << entry.name << ", started by card " << entry.card
                                 << ", was not reached through the carousel";
        direct += std::string(" ") + entry.name;
        ASSERT_TRUE(app::goTo(entry.name)) << entry.name;
        std::ostringstream directOut;
        auto own = driver::runMonkey(session, log, 21, 400, directOut, err);
        EXPECT_EQ(own.faults, 0) << entry.name << ": " << err.str();
        EXPECT_GT(own.perScreen[entry.name].events, 0) << entry.name << " could not be started";
    }
    std::cout << "reached by navigation:" << byNavigation << "\n"
              << "started directly:" << (direct.empty() ? " none" : direct) << "\n"
              << out.str();
}

TEST(Monkey, SummaryCountsEventsPerScreen) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    driver::EventLog log;
    driver::Session session(quietSetup());
    std::ostringstream out, err;
    auto report = driver::runMonkey(session, log, 9, 800, out, err);
    long sum = 0;
    for (const auto& [screen, tally] : report.perScreen) {
        sum += tally.events;
        EXPECT_NE(out.str().find("monkey screen " + screen + ": " + std::to_string(tally.events) +
                                 " events, 0 faults, first at event " +
                                 std::to_string(tally.firstEvent) + "\n"),
                  std::string::npos)
            << out.str();
    }
    EXPECT_EQ(sum, 800);
    EXPECT_GE(report.perScreen.size(), 3u) << out.str();
}

// As the program runs it: the log installed before the start, the monkey after a wait, when the
// splash has long gone. It was reached all the same; a screen never run is still named.
TEST(Monkey, TheSplashCountsAsReachedThoughItLeftBeforeTheMonkey) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    driver::EventLog log;
    log.install();
    driver::Session session(quietSetup());
    session.wait(2);
    std::ostringstream out, err;
    auto report = driver::runMonkey(session, log, 9, 20, out, err);
    EXPECT_EQ(report.perScreen.count("SplashScreen"), 0u);
    EXPECT_EQ(report.screens.count("SplashScreen"), 1u);
    EXPECT_NE(out.str().find("monkey screen SplashScreen: reached, no events began on it\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("SplashScreen: never reached"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Birds_Puzzle: never reached"), std::string::npos) << out.str();
}

// Live heap once the game is settled on the title screen: what a screen visited last or a
// cache holds does not count, what piles up does.
double settledHeapMb(driver::Session& session) {
    EXPECT_TRUE(driver::settleOnTheTitleScreen(session));
    return double(driver::liveBytes()) / (1024 * 1024);
}

TEST(Monkey, MemoryStaysFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps its own books of the heap";
#endif
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    driver::EventLog log;  // as in the program: the log takes every event
    log.install();
    driver::Session session(quietSetup());
    std::ostringstream out, err;
    driver::runMonkey(session, log, 13, 5000, out, err);
    const double afterFirst = settledHeapMb(session);
    driver::runMonkey(session, log, 14, 5000, out, err);
    const double afterSecond = settledHeapMb(session);
    std::cout << "live heap, settled: " << afterFirst << " MB after 5000 events, " << afterSecond
              << " MB after 10000\n";
    EXPECT_LT(afterSecond - afterFirst, 0.5) << out.str();  // 100 bytes an event would show
}

TEST(MonkeyDeathTest, ACrashPrintsTheSeedAndLastEventsAndExitsWith3) {
    useThreadsafeDeathTests();
    EXPECT_EXIT(
        {
            driver::crash::install(42);
            driver::crash::note(17, "tap 10 20 on Main_Screen");
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(3), "event 17, seed 42(.|\n)*17 tap 10 20 on Main_Screen");
}

}  // namespace
