#pragma once
// Screen-view reporting facade. Not wired to any analytics service: every operation does
// nothing visible; `sendScreen` is traced ("analytics" {screen}) so runs can be checked.
#include <string>

class GoogleAnalytics {
  public:
    GoogleAnalytics() = delete;
    static void setTrackUncaughtExceptions(bool on);
    static void setDispatchInterval(int seconds);
    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void setCustomDimension(int index, const std::string& value);
    // Every screen calls this once when it is created: "mapleday : " + its class name.
    static void sendScreen(const std::string& screen);
    static void sendEvent(const std::string& category, const std::string& action,
                          const std::string& label, long value);
};
