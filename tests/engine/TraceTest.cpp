/*
 * Checks the trace sink with its once-only reports of missing assets, and the autorelease pool's
 * reference counting. Both are shared by the whole process, so each test clears what earlier code
 * left before it counts.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"

namespace engine::test {
namespace {

TEST(Trace, MissingAssetsAreReportedOncePerRun) {
    setMinimumLogLevel(LogLevel::Error);
    std::vector<std::string> seen;
    setTraceSink([&](std::string_view ev, const nlohmann::json& f) {
        seen.push_back(std::string(ev) + ":" + f.value("file", ""));
    });
    EXPECT_TRUE(tracing());
    resetMissingAssets();
    traceMissingAsset("a.png");
    traceMissingAsset("b.png");
    traceMissingAsset("a.png");
    resetMissingAssets();
    traceMissingAsset("a.png");
    // The sink refers to the local list, so it has to be removed before the test returns.
    setTraceSink({});
    EXPECT_FALSE(tracing());
    trace("lost");  // no sink: nothing to do
    EXPECT_EQ(seen, (std::vector<std::string>{"missing:a.png", "missing:b.png", "missing:a.png"}));
}

TEST(Pool, DrainGivesBackOneReferenceEach) {
    struct Counted : Ref {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    AutoreleasePool::drain();
    int alive = 0;
    auto* kept = new Counted(&alive);
    kept->autorelease();
    kept->retain();
    (new Counted(&alive))->autorelease();
    // kept holds two references and the other object one; draining takes one from each, which
    // destroys only the other.
    EXPECT_EQ(AutoreleasePool::pending(), 2u);
    AutoreleasePool::drain();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace engine::test
