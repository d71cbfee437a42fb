// Host calls without a JVM: each attempt names the right class, method and signature, finds
// nothing, and has no effect.
#include <functional>

#include "ScreenFixture.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"

// The fixture adds nothing of its own; the derived class gives these tests their own suite name.
class DemoClassTest : public ScreenFixture {};

TEST_F(DemoClassTest, EveryCallReachesItsHostMethodOnly) {
    // One row pairs a call with the three strings it must hand to the host. The std::function
    // member lets a row hold either a plain function or a lambda that fixes the argument.
    struct Case {
        std::function<void()> call;
        const char* cls;
        const char* method;
        const char* sig;
    };
    const char* activity = "org/lumora/cpp/AppActivity";
    // Flags are handled in two ways. ShowHomeScreenPopup and setMultiTouchOn turn true and false
    // into two method names, while MoreAppBTNOnClickListener ends in the same F-suffixed method
    // for both, so its two rows expect the same strings.
    const Case cases[] = {
        {demoClass::getInstance, activity, "getInstance", "()V"},
        {demoClass::VixPromotion_ShowMoreButton, activity, "showMore", "()V"},
        {demoClass::VixPromotion_HideMoreButton, activity, "hideMore", "()V"},
        {[] { demoClass::VixPromotion_ShowHomeScreenPopup(true); }, activity, "mainScreenTrue",
         "()V"},
        {[] { demoClass::VixPromotion_ShowHomeScreenPopup(false); }, activity, "mainScreenFalse",
         "()V"},
        {demoClass::ShowFullScreenAd, "org/lumora/lib/VixActivity", "showInterstitialAd", "()V"},
        {[] { EXPECT_EQ(demoClass::GetSoundDuration("a.mp3"), 0.0f); },
         "org/lumora/cpp/MediaManager", "getTotalDuration", "(Ljava/lang/String;)F"},
        {demoClass::rateThisApp, "com/quorvane/lumora/jni/AndroidJNI", "rateThisApp", "()V"},
        {[] { demoClass::MoreAppBTNOnClickListener(true); }, activity, "MoreAppBTNOnClickListenerF",
         "()V"},
        {[] { demoClass::MoreAppBTNOnClickListener(false); }, activity,
         "MoreAppBTNOnClickListenerF", "()V"},
        {demoClass::Show_Banner, activity, "adshow", "()V"},
        {demoClass::Hide_Banner, activity, "adhide", "()V"},
        {[] { demoClass::setMultiTouchOn(true); }, "org/lumora/lib/LumoraGLSurfaceView",
         "multitouchon", "()V"},
        {[] { demoClass::setMultiTouchOn(false); }, "org/lumora/lib/LumoraGLSurfaceView",
         "multitouchoff", "()V"},
    };
    for (const Case& c : cases) {
        // Marking before each call keeps the earlier rows' events out of the count below.
        mark();
        c.call();
        auto host = events("host");
        // This has to be an ASSERT because host[0] is read next. A failure ends the whole test,
        // leaving the later rows unrun.
        ASSERT_EQ(host.size(), 1u) << c.method;
        EXPECT_EQ(host[0].fields["class"], c.cls);
        EXPECT_EQ(host[0].fields["method"], c.method);
        EXPECT_EQ(host[0].fields["sig"], c.sig);
        EXPECT_EQ(host[0].fields["found"], false);
    }
}

TEST_F(DemoClassTest, AnalyticsReportsOnlyTheScreenName) {
    GoogleAnalytics::setTrackUncaughtExceptions(true);
    GoogleAnalytics::setDispatchInterval(20);
    GoogleAnalytics::setTrackerWithTrackingId("UA-1");
    GoogleAnalytics::setCustomDimension(1, "x");
    GoogleAnalytics::sendEvent("c", "a", "l", 3);
    // The five calls above must leave no trace, so the single entry counted below can come from
    // sendScreen alone.
    EXPECT_TRUE(traced_.empty());
    GoogleAnalytics::sendScreen("mapleday : BagView");
    ASSERT_EQ(traced_.size(), 1u);
    EXPECT_EQ(traced_[0].event, "analytics");
    // Comparing the whole object means that an extra field fails as well as a wrong screen name.
    EXPECT_EQ(traced_[0].fields, (nlohmann::json{{"screen", "mapleday : BagView"}}));
    EXPECT_TRUE(hostCalls().empty());
}
