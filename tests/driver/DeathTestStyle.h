#pragma once
// Death tests start the test program again for each case, which is safe with the threads these
// runs have. A runner that cannot do that names another style in GTEST_DEATH_TEST_STYLE: under
// a user-mode emulator (the arm64 build's qemu) a program cannot start another arm64 program.
#include <gtest/gtest.h>

#include <cstdlib>

inline void useThreadsafeDeathTests() {
    if (!std::getenv("GTEST_DEATH_TEST_STYLE")) GTEST_FLAG_SET(death_test_style, "threadsafe");
}
