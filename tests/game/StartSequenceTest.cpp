// The start hook, the start sequence's store entries and the animation-flag reset.
#include <climits>

#include "ScreenFixture.h"
#include "app/AppDelegate.h"
#include "app/Lifecycle.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

class StartSequenceTest : public ScreenFixture {
  protected:
    void SetUp() override {
        app::shutdown();
        ScreenFixture::SetUp();
        store().setBackend(std::make_unique<engine::MemoryStore>());
    }
    // Ends the application (which resets the director) and puts the recorders back.
    void shutdown() {
        app::shutdown();
        auto recorder = std::make_unique<engine::RecordingAudio>();
        audio_ = recorder.get();
        engine::Director::instance().audio().setBackend(std::move(recorder));
    }
    void TearDown() override {
        app::shutdown();
        ScreenFixture::TearDown();
    }
    static engine::KeyValueStore& store() { return engine::Director::instance().store(); }
    static bool start() {
        app::startHook(nullptr);
        return app::startGame({1024, 768});
    }
    static void expectStartEntries() {
        EXPECT_EQ(store().getInt("SpineResetData"), 1000);
        EXPECT_EQ(store().getInt("SpineIndex"), 1);
        EXPECT_FALSE(store().getBool("IsAppOpenFirsTime_Spine", true));
        EXPECT_FLOAT_EQ(store().getFloat("AdScaleRatio"), 1.0f);
        EXPECT_FLOAT_EQ(store().getFloat("Scale_Ratio"), 1.0f);
        EXPECT_FALSE(store().getBool("Ad_Gravity_Bottom", true));
    }
    // Keys of the "SpineDataFlag_" writes traced since the mark.
    std::vector<std::string> flagWrites() const {
        std::vector<std::string> keys;
        for (const auto& e : events("store")) {
            std::string key = e.fields.value("key", "");
            if (e.fields.value("op", "") == "set" && key.starts_with("SpineDataFlag_"))
                keys.push_back(key);
        }
        return keys;
    }
};

TEST_F(StartSequenceTest, StartNeedsTheStartHook) {
    EXPECT_FALSE(app::startGame({1024, 768}));
    EXPECT_EQ(engine::Director::instance().runningScene(), nullptr);
    app::startHook(nullptr);
    EXPECT_TRUE(app::startGame({1024, 768}));
    shutdown();
    EXPECT_FALSE(app::startGame({1024, 768})) << "shutdown ends the application object";
}

TEST_F(StartSequenceTest, StartHookTracesAndResetsTheGlobals) {
    music = 0;
    Check_Library_View = 5;
    random_rnd[3] = 7;
    app::startHook(nullptr);
    app::startHook(nullptr);  // a second hook replaces the object
    EXPECT_EQ(events("start").size(), 2u);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(Check_Library_View, 1);
    EXPECT_EQ(random_rnd[3], 0);
    EXPECT_TRUE(app::startGame({1024, 768}));
}

TEST_F(StartSequenceTest, FirstStartWithAnEmptyStore) {
    ASSERT_TRUE(start());
    expectStartEntries();
    EXPECT_TRUE(flagWrites().empty());
    // Every write is followed at once by a flush.
    std::vector<std::string> ops;
    for (const auto& e : events("store")) ops.push_back(e.fields.value("op", ""));
    ASSERT_EQ(ops.size(), 12u);
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(ops[i], i % 2 ? "flush" : "set") << i;
}

// The backend behind the store, noting its calls: "(" a batch opens, "f" a flush, ")" it closes.
struct NotingCalls : engine::MemoryStore {
    std::string* calls;
    explicit NotingCalls(std::string* out) : calls(out) {}
    void flush() override { *calls += 'f'; }
    void beginBatch() override { *calls += '('; }
    void endBatch() override { *calls += ')'; }
};

// Each write is flushed, as the host sees it, and all of the start's flushes (the flag reset's
// too) fall in one batch, so a file backend rewrites the file once.
TEST_F(StartSequenceTest, TheStartFlushesInOneBatch) {
    std::string calls;
    store().setBackend(std::make_unique<NotingCalls>(&calls));
    store().setInt("SpineResetData", 1001);
    store().setString("1000", "a");
    ASSERT_TRUE(start());
    expectStartEntries();
    EXPECT_EQ(calls, "(fffffff)");
}

TEST_F(StartSequenceTest, EngineSettings) {
    ASSERT_TRUE(start());
    auto& d = engine::Director::instance();
    EXPECT_FALSE(d.statsShown());
    EXPECT_DOUBLE_EQ(d.frameInterval(), 1.0 / 60);
    EXPECT_EQ(d.windowSize(), engine::Size(1024, 768));
    engine::ContextAttributes a = d.contextAttributes();
    EXPECT_EQ(
        (std::vector<int>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisampling}),
        (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
    EXPECT_EQ(sceneName(), "SplashScreen");
}

TEST_F(StartSequenceTest, MakesTheViewOnlyWhenThereIsNone) {
    auto& d = engine::Director::instance();
    if (!d.hasView()) {
        ASSERT_TRUE(start());
        EXPECT_EQ(d.viewName(), "AndroidSampleProject");
        shutdown();
    }
    d.createView("HostView", {800, 600});
    ASSERT_TRUE(start());
    EXPECT_EQ(d.viewName(), "HostView");
    EXPECT_EQ(d.windowSize(), engine::Size(1024, 768)) << "exact fit on any surface";
}

TEST_F(StartSequenceTest, SecondStartClearsTheFlagNamedUnder1000) {
    ASSERT_TRUE(start());
    shutdown();
    store().setBackend(std::make_unique<engine::MemoryStore>());
    store().setInt("SpineResetData", 1000);
    store().setString("1000", "wave");
    store().setBool("SpineDataFlag_wave", true);
    store().setBool("SpineDataFlag_other", true);
    mark();
    ASSERT_TRUE(start());
    EXPECT_EQ(flagWrites(), std::vector<std::string>{"SpineDataFlag_wave"});
    EXPECT_FALSE(store().getBool("SpineDataFlag_wave", true));
    EXPECT_TRUE(store().getBool("SpineDataFlag_other"));
    expectStartEntries();
}

TEST_F(StartSequenceTest, MissingNameClearsTheBareFlag) {
    store().setInt("SpineResetData", 1000);
    ASSERT_TRUE(start());
    EXPECT_EQ(flagWrites(), std::vector<std::string>{"SpineDataFlag_"});
}

TEST_F(StartSequenceTest, HostRaisedTheUpperBound) {
    store().setInt("SpineResetData", 1002);
    store().setString("1000", "a");
    store().setString("1001", "b");
    store().setString("1002", "c");
    store().setString("1003", "d");
    mark();
    ASSERT_TRUE(start());
    EXPECT_EQ(flagWrites(),
              (std::vector<std::string>{"SpineDataFlag_a", "SpineDataFlag_b", "SpineDataFlag_c"}));
    EXPECT_EQ(store().getInt("SpineResetData"), 1000);
}

TEST_F(StartSequenceTest, BelowTheFirstNumberNothingIsCleared) {
    store().setInt("SpineResetData", 999);
    store().setString("999", "x");
    mark();
    ASSERT_TRUE(start());
    EXPECT_TRUE(flagWrites().empty());
}

// The bound is read again before each pass, so the host could move it; the counter must not
// wrap when the bound is the largest integer.
TEST_F(StartSequenceTest, ResetEndsAtTheTopOfTheIntegerRange) {
    store().setInt("SpineResetData", INT_MAX);
    store().setString(std::to_string(INT_MAX - 1), "p");
    store().setString(std::to_string(INT_MAX), "q");
    mark();
    app::resetAnimationFlags(store(), int64_t{INT_MAX} - 1);
    EXPECT_EQ(flagWrites(), (std::vector<std::string>{"SpineDataFlag_p", "SpineDataFlag_q"}));
}

TEST_F(StartSequenceTest, BoundReadAgainBeforeEachPass) {
    // A backend that lowers the bound once the first name is read.
    struct Shrinking : engine::MemoryStore {
        std::optional<engine::StoreValue> get(const std::string& key) override {
            if (key == "1000") MemoryStore::set("SpineResetData", 1000);
            return MemoryStore::get(key);
        }
    };
    store().setBackend(std::make_unique<Shrinking>());
    store().setInt("SpineResetData", 1005);
    mark();
    app::resetAnimationFlags(store());
    EXPECT_EQ(flagWrites().size(), 1u);
}

// A bound near the integer top costs what the store holds, not two billion passes: the same
// flags are cleared, the bare flag once for the numbers without a name, and one flush.
TEST_F(StartSequenceTest, HugeBoundVisitsOnlyTheNumbersThatHoldAName) {
    // Counts reads; past a budget it lowers the bound, so a walk over every number ends (and
    // fails) instead of running for minutes.
    struct Counting : engine::MemoryStore {
        long reads = 0;
        std::optional<engine::StoreValue> get(const std::string& key) override {
            if (++reads > 10000) MemoryStore::set("SpineResetData", 0);
            return MemoryStore::get(key);
        }
    };
    auto backend = std::make_unique<Counting>();
    Counting* counting = backend.get();
    store().setBackend(std::move(backend));
    store().setInt("SpineResetData", INT_MAX);
    store().setString("1000", "a");
    store().setString("2000000000", "b");
    store().setString("999", "below");
    store().setString("01001", "not plain decimal");
    mark();
    app::resetAnimationFlags(store());
    EXPECT_LT(counting->reads, 100);
    EXPECT_EQ(flagWrites(),
              (std::vector<std::string>{"SpineDataFlag_a", "SpineDataFlag_b", "SpineDataFlag_"}));
    long flushes = 0;
    for (const auto& e : events("store")) flushes += e.fields.value("op", "") == "flush";
    EXPECT_EQ(flushes, 1);
}

// Every number in range holds a name: the bare flag is left alone.
TEST_F(StartSequenceTest, FullRangeOfNamesLeavesTheBareFlag) {
    store().setInt("SpineResetData", 1001);
    store().setString("1000", "a");
    store().setString("1001", "b");
    store().setBool("SpineDataFlag_", true);
    mark();
    app::resetAnimationFlags(store());
    EXPECT_EQ(flagWrites(), (std::vector<std::string>{"SpineDataFlag_a", "SpineDataFlag_b"}));
    EXPECT_TRUE(store().getBool("SpineDataFlag_"));
}

// A store that cannot list its keys (a host without the method) is asked number by number, up
// to a limit, so the start still ends.
TEST_F(StartSequenceTest, UnlistedStoreIsAskedNumberByNumberUpToALimit) {
    struct Unlisted : engine::MemoryStore {
        long reads = 0;
        std::optional<engine::StoreValue> get(const std::string& key) override {
            ++reads;
            return MemoryStore::get(key);
        }
        std::optional<std::vector<std::string>> keys() override { return std::nullopt; }
    };
    auto backend = std::make_unique<Unlisted>();
    Unlisted* unlisted = backend.get();
    store().setBackend(std::move(backend));
    store().setInt("SpineResetData", INT_MAX);
    store().setString("1000", "a");
    store().setString("1003", "b");
    store().setString("200000", "beyond the limit");
    mark();
    app::resetAnimationFlags(store());
    EXPECT_EQ(flagWrites(),
              (std::vector<std::string>{"SpineDataFlag_a", "SpineDataFlag_", "SpineDataFlag_b"}));
    EXPECT_LT(unlisted->reads, 300000);
}
