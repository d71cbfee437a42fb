// The host's callbacks: what they store, the driver's table, and pause requests from threads.
#include <thread>

#include "ScreenFixture.h"
#include "app/SplashScreen.h"
#include "bridge/HostCallbacks.h"
#include "bridge/HostState.h"

namespace cb = bridge::callback;

// The callbacks write to globals that outlive a single test, so this fixture resets them both
// before and after each one. Tests can then state absolute values, such as rates of 3, whatever
// order they run in.
class HostCallbacksTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        bridge::resetHostState();
        // Makes the test's own thread the main one; the tests that start a std::thread rely on
        // being off it.
        bridge::setMainThread();
    }
    void TearDown() override {
        // Resets here as well, so that other suites in the same process do not inherit changed
        // rates, paths or flags.
        bridge::resetHostState();
        ScreenFixture::TearDown();
    }
    // Lists the rates in the order in which the extras fill them: the first number goes to
    // MoreInterstitialDisplayRate, the third to MoreBTNRefreshRate.
    static std::vector<int> rates() {
        return {MoreInterstitialDisplayRate, MoreInterstitialRefreshRate, MoreBTNRefreshRate};
    }
};

TEST_F(HostCallbacksTest, InitialValues) {
    EXPECT_FALSE(isMoreAppShowFromService);
    EXPECT_FALSE(isshowFullAdAtLevelScreenFromService);
    EXPECT_FALSE(FullAdClosed);
    EXPECT_EQ(MoreAppPath.get(), "");
    EXPECT_TRUE(MoreAppImgPath.get().empty());
    EXPECT_TRUE(MoreAppExtras.get().empty());
    EXPECT_EQ(rates(), (std::vector<int>{3, 3, 3}));
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
    EXPECT_FALSE(IsScaleWithAnimation);
}

TEST_F(HostCallbacksTest, ExtrasFillTheRatesTheyReach) {
    struct Case {
        std::vector<int> extras;
        std::vector<int> rates;  // after this delivery, following the one before
    };
    // The cases build on each other, with no reset in between, so their order matters. {5} sets
    // only the first rate; {1, 2, 3, 4} sets all three, and its fourth number has no rate to go
    // to; {7, 8} leaves the third at 3.
    const Case cases[] = {
        {{5}, {5, 3, 3}},
        {{1, 2, 3, 4}, {1, 2, 3}},
        {{7, 8}, {7, 8, 3}},
        {{}, {7, 8, 3}},  // empty: list cleared, rates unchanged
    };
    for (const Case& c : cases) {
        cb::getMoreAppExtras(c.extras);
        // The list is kept whole, including numbers beyond the third that no rate takes.
        EXPECT_EQ(MoreAppExtras.get(), c.extras);
        EXPECT_EQ(rates(), c.rates) << c.extras.size();
    }
}

TEST_F(HostCallbacksTest, ScaleMyViewStoresTheNumberPlusOne) {
    // "5" gives 5 + 1 = 6. Text that yields no finite number counts as 0 and so gives 1: "abc",
    // "nan", and "1e400", which is too large for a double. A leading blank or a single sign is
    // accepted, a second sign is not.
    const std::pair<std::string, float> cases[] = {
        {"5", 6.0f},   {"abc", 1.0f}, {"", 1.0f},    {"2.5", 3.5f},   {" 7", 8.0f},
        {"-3", -2.0f}, {"nan", 1.0f}, {"inf", 1.0f}, {"1e400", 1.0f}, {"+5", 6.0f},
        {"+-5", 1.0f}, {"++5", 1.0f}, {"+", 1.0f},
    };
    for (const auto& [text, expected] : cases) {
        // Cleared for each case, so the check below proves that this very call set the flag, even
        // for text that is no number.
        IsScaleWithAnimation = false;
        cb::ScaleMyView(text);
        EXPECT_FLOAT_EQ(ScalePixels, expected) << '"' << text << '"';
        EXPECT_TRUE(IsScaleWithAnimation);
    }
}

TEST_F(HostCallbacksTest, TaskbarCallbackOnlyWhileNoSceneRuns) {
    cb::ScaleMyView("5");
    // An ASSERT, because the next lines index the first host event and need it to exist.
    ASSERT_EQ(hostCalls(), std::vector<std::string>{"taskbarRemoveCallback"});
    EXPECT_EQ(events("host")[0].fields["class"], "com/quorvane/lumora/jni/AndroidJNI");
    EXPECT_EQ(events("host")[0].fields["sig"], "()V");
    EXPECT_EQ(events("host")[0].fields["found"], false) << "no JVM here";
    engine::Director::instance().runWithScene(SplashScreen::createScene());
    mark();
    // One call comes before any frame of the new scene and one after 40 frames: the host must stay
    // uncalled from the moment the scene is set.
    cb::ScaleMyView("5");
    frames(40);
    cb::ScaleMyView("6");
    EXPECT_EQ(hostCount("taskbarRemoveCallback"), 0);
}

TEST_F(HostCallbacksTest, TaskbarCallbackFromAHostThreadSeesThePublishedScene) {
    // A host thread goes by what was last published, so the test publishes once with no scene and
    // again after starting one. Without the second call the thread would still act on the old
    // answer.
    bridge::publishSceneRunning();
    // Joining at once means the callback has finished before its host calls are counted.
    std::thread([] { cb::ScaleMyView("1"); }).join();
    EXPECT_EQ(hostCount("taskbarRemoveCallback"), 1);
    engine::Director::instance().runWithScene(SplashScreen::createScene());
    bridge::publishSceneRunning();
    mark();
    std::thread([] { cb::ScaleMyView("1"); }).join();
    EXPECT_EQ(hostCount("taskbarRemoveCallback"), 0);
}

TEST_F(HostCallbacksTest, StringsAndListsAreReplacedWhole) {
    cb::getMorePath("more/apps");
    cb::getMoreAppImgPath({"a", "b"}, {"u"});
    cb::getMoreAppBtnImgPath({"c"}, {"v", "w"});
    EXPECT_EQ(MoreAppPath.get(), "more/apps");
    EXPECT_EQ(MoreAppImgPath.get(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(MoreAppImgUrl.get(), (std::vector<std::string>{"u"}));
    EXPECT_EQ(MoreAppBTNImgPath.get(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(MoreAppBTNImgUrl.get(), (std::vector<std::string>{"v", "w"}));
    // Empty lists replace the old ones instead of being ignored. The button lists are stored
    // apart, so the one entry set above must survive.
    cb::getMoreAppImgPath({}, {});
    EXPECT_TRUE(MoreAppImgPath.get().empty());
    EXPECT_TRUE(MoreAppImgUrl.get().empty());
    EXPECT_EQ(MoreAppBTNImgPath.get().size(), 1u);
}

TEST_F(HostCallbacksTest, PauseOnTheMainThreadActsAtOnce) {
    auto& d = engine::Director::instance();
    cb::PauseView();
    EXPECT_TRUE(d.isPaused());
    cb::ResumeView();
    EXPECT_FALSE(d.isPaused());
}

// A host stops frames in the background, so a pause from its thread cannot wait for one.
TEST_F(HostCallbacksTest, PauseFromAHostThreadActsAtOnce) {
    auto& d = engine::Director::instance();
    // The thread has ended and no frame has run when the state is read, so the pause cannot have
    // been left for a later frame.
    std::thread(cb::PauseView).join();
    EXPECT_TRUE(d.isPaused()) << "with no frame in between";
    std::thread([] {
        cb::ResumeView();
        cb::PauseView();
        cb::ResumeView();
    }).join();
    EXPECT_FALSE(d.isPaused()) << "in order, the last one wins";
    // One event from the first thread and three from the second: each request is carried out, none
    // is merged with the next.
    EXPECT_EQ(events("engine").size(), 4u);
}

TEST_F(HostCallbacksTest, TableListsEveryCallbackWithItsParameters) {
    using K = bridge::HostArgKind;
    // The size check and the lookup of ten different names together rule out a missing, extra or
    // doubled entry. The order within the table is not checked.
    const std::pair<const char*, std::vector<K>> expected[] = {
        {"getMorePath", {K::String}},
        {"isMoreAppShowFromService", {K::Bool}},
        {"isshowFullAdAtLevelScreenFromService", {K::Bool}},
        {"FullAdClosedCallback", {K::Bool}},
        {"PauseView", {}},
        {"ResumeView", {}},
        {"getMoreAppImgPath", {K::StringArray, K::StringArray}},
        {"getMoreAppBtnImgPath", {K::StringArray, K::StringArray}},
        {"getMoreAppExtras", {K::IntArray}},
        {"ScaleMyView", {K::String}},
    };
    ASSERT_EQ(bridge::hostCallbacks().size(), std::size(expected));
    for (const auto& [name, params] : expected) {
        const bridge::HostCallback* c = bridge::findHostCallback(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->params, params) << name;
    }
    // Names are matched with their case, so a lower-case "p" finds nothing.
    EXPECT_EQ(bridge::findHostCallback("getmorepath"), nullptr);
}

TEST_F(HostCallbacksTest, TableCallsTheSameCallbacks) {
    // Takes the path of a scripted call: find the entry by name, parse each word by the kind of
    // its parameter, then invoke. The name must be in the table, there may be no more words than
    // parameters, and each word must parse, since the results are used without a check.
    auto call = [](const char* name, std::vector<std::string> words) {
        const bridge::HostCallback* c = bridge::findHostCallback(name);
        std::vector<bridge::HostArg> args;
        for (size_t i = 0; i < words.size(); ++i)
            args.push_back(*bridge::parseHostArg(c->params[i], words[i]));
        c->invoke(args);
    };
    call("getMoreAppExtras", {"[1, 2,3,4]"});
    EXPECT_EQ(MoreAppExtras.get(), (std::vector<int>{1, 2, 3, 4}));
    // "[]" is a valid list without elements; it fills the second parameter, which the callback
    // needs as well.
    call("getMoreAppBtnImgPath", {"[x.png, y.png]", "[]"});
    EXPECT_EQ(MoreAppBTNImgPath.get(), (std::vector<std::string>{"x.png", "y.png"}));
    call("FullAdClosedCallback", {"true"});
    EXPECT_TRUE(FullAdClosed);
    call("ScaleMyView", {"5"});
    EXPECT_FLOAT_EQ(ScalePixels, 6.0f);
    call("PauseView", {});
    EXPECT_TRUE(engine::Director::instance().isPaused());
}

TEST_F(HostCallbacksTest, ScriptArguments) {
    using K = bridge::HostArgKind;
    struct Case {
        K kind;
        const char* text;
        bool ok;
    };
    // A Bool is exactly "true" or "false". Lists need their brackets, and one bad element rejects
    // the whole list: "[1,]" fails on its empty last element, "[99999999999]" because the number
    // does not fit a 32-bit int.
    const Case cases[] = {
        {K::Bool, "true", true},
        {K::Bool, "false", true},
        {K::Bool, "1", false},
        {K::Bool, "True", false},
        {K::IntArray, "[]", true},
        {K::IntArray, "[5]", true},
        {K::IntArray, "[1,x]", false},
        {K::IntArray, "5", false},
        {K::IntArray, "[1,]", false},
        {K::IntArray, "[99999999999]", false},
        {K::StringArray, "[a, b]", true},
        {K::StringArray, "a,b", false},
        {K::String, "any text", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bridge::parseHostArg(c.kind, c.text).has_value(), c.ok) << c.text;
    // Blanks around list elements are dropped, whereas a plain String is taken as it stands.
    EXPECT_EQ(bridge::parseHostArg(K::StringArray, "[ a , b ]")->strings,
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(bridge::parseHostArg(K::IntArray, "[-1, 2]")->ints, (std::vector<int>{-1, 2}));
    EXPECT_EQ(bridge::parseHostArg(K::String, "é 😀")->text, "é 😀");
}
