// The run's seed fixes the game's random source from the start on: the JVM host's setSeed is
// checked against the same first draws (tests/jvm, SeedCases).
#include <gtest/gtest.h>

#include "driver/Session.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

TEST(Seed, SeedOneGivesTheSameFirstDrawsAsTheHostsSetSeed) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    driver::SessionSetup setup;
    setup.assets = MAPLEDAY_ASSETS_DIR;
    setup.render = false;
    setup.seed = 1;
    driver::Session session(setup);
    ASSERT_TRUE(session.started());
    const int32_t expected[] = {1791095845, -12091157, -1201197172, -289663928};
    for (int32_t value : expected) EXPECT_EQ(int32_t(engine::random32()), value);
    engine::setMinimumLogLevel(engine::LogLevel::Info);
}

}  // namespace
