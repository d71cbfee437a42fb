// Leak checking in the sanitized build: a block of ours that nothing frees fails the program at
// its exit, with a report naming it (the suppressions name only third-party libraries).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

namespace {

void* volatile lastBlock = nullptr;

// The only pointer to the block is dropped, so nothing can free it.
__attribute__((noinline)) void loseABlock() {
    lastBlock = std::malloc(4321);
    lastBlock = nullptr;
}

TEST(LeakCheckDeathTest, ALeakInOurCodeFailsTheRun) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "leaks are checked in the AddressSanitizer build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            loseABlock();
            std::exit(0);
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
        "LeakSanitizer: detected memory leaks(.|\n)*4321 byte\\(s\\)(.|\n)*loseABlock");
}

}  // namespace
