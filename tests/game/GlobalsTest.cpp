// The shared globals start from their initial values, and a reset brings them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/Globals.h"

namespace {
// Reads the globals anew on each call, so the test can run it before and after it has disturbed
// them. The names travel with the values only to label a failure.
void expectInitialValues() {
    const std::pair<const char*, int> ints[] = {
        {"Which_Character", Which_Character},
        {"music", music},
        {"effects", effects},
        {"total_number", total_number},
        {"Check_Touch", Check_Touch},
        {"Check_Library_View", Check_Library_View},
    };
    // Matched to the entries above by index, so a new global goes into both lists at the same
    // place.
    const int expected[] = {1, 1, 1, 20, 1, 1};
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(ints[i].second, expected[i]) << ints[i].first;
    EXPECT_EQ(std::size(random_rnd), 20u);
    EXPECT_TRUE(
        std::all_of(std::begin(random_rnd), std::end(random_rnd), [](int v) { return v == 0; }));
    EXPECT_EQ(Falling_Star, nullptr);
    EXPECT_EQ(Shower_Water, nullptr);
    EXPECT_EQ(Main_Layer, nullptr);
    EXPECT_EQ(controller, nullptr);
}
}  // namespace

TEST(GlobalsTest, ResetRestoresEveryInitialValue) {
    // Resets first, so the first check does not depend on what another test in the same process
    // left behind.
    app::resetGlobals();
    expectInitialValues();
    Which_Character = 4;
    music = 0;
    effects = 0;
    total_number = 3;
    // Index 19 is the last of the 20 entries, so a reset that stops short of the end shows up.
    random_rnd[19] = 9;
    Check_Touch = 2;
    Check_Library_View = 2;
    // Any non-null address will do here: it points to an int, is only compared with nullptr and
    // must not be dereferenced.
    Main_Layer = reinterpret_cast<engine::Layer*>(&music);
    app::resetGlobals();
    expectInitialValues();
}
