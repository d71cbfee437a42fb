// Option parsing of `mapleday --headless`.
#include <gtest/gtest.h>

#include "driver/Options.h"

namespace {

// Parsing succeeds with the flag alone, and the fields checked here are what the caller then works
// with.
TEST(Options, DefaultsMatchTheContract) {
    std::string error;
    auto o = driver::parseOptions({"--headless"}, error);
    ASSERT_TRUE(o);
    // Seed and character must both test as false when not given: parsing leaves them open and
    // fills in no 1 of its own, so a choice made in the script can still count.
    EXPECT_FALSE(o->seed) << "1 unless the script names one";
    EXPECT_FALSE(o->character) << "1 unless the script names one";
    EXPECT_EQ(o->size, engine::Size(1024, 768));
    EXPECT_TRUE(o->render);
    EXPECT_EQ(o->monkey, 0);
    EXPECT_TRUE(o->script.empty());
    EXPECT_TRUE(o->log.empty());
    EXPECT_TRUE(o->store.empty());
}

TEST(Options, EveryOptionIsRead) {
    std::string error;
    // The lone dash is the value of --script and of --log, so it must be taken as a value and not
    // refused as one more option.
    auto o = driver::parseOptions({"--headless", "--assets", "A", "--store", "s.json", "--script",
                                   "-", "--log", "-", "--seed", "7", "--character", "8", "--size",
                                   "800x600", "--no-render", "--monkey", "20000"},
                                  error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->assets, "A");
    EXPECT_EQ(o->store, "s.json");
    EXPECT_EQ(o->script, "-");
    EXPECT_EQ(o->log, "-");
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->character, 8);
    EXPECT_EQ(o->size, engine::Size(800, 600));
    EXPECT_FALSE(o->render);
    EXPECT_EQ(o->monkey, 20000);
}

TEST(Options, BadOptionsAreNamed) {
    // The bad option stands first in each list because the loop looks for args[0] in the error.
    // The character cases sit just outside the range, since 8 is accepted above; 10x10x has text
    // left over after a complete size, and 99999x10 is well formed but too wide.
    const std::vector<std::vector<std::string>> cases = {
        {"--fast"},           {"--seed"},           {"--seed", "x"},    {"--seed", "-1"},
        {"--character", "0"}, {"--character", "9"}, {"--size", "1024"}, {"--size", "0x768"},
        {"--size", "10x10x"}, {"--monkey", "-5"},   {"--script", ""},   {"--size", "99999x10"},
    };
    for (const auto& args : cases) {
        // A fresh string per case, so a message from the case before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(driver::parseOptions(args, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

}  // namespace
