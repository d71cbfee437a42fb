/*
 * Turns a screen report into one trace event and drops the other analytics calls, so those need no
 * setup and can come in any order.
 */
#include "bridge/GoogleAnalytics.h"

#include "engine/base/Trace.h"

void GoogleAnalytics::setTrackUncaughtExceptions(bool) {}
void GoogleAnalytics::setDispatchInterval(int) {}
void GoogleAnalytics::setTrackerWithTrackingId(const std::string&) {}
void GoogleAnalytics::setCustomDimension(int, const std::string&) {}

void GoogleAnalytics::sendScreen(const std::string& screen) {
    engine::trace("analytics", {{"screen", screen}});
}

void GoogleAnalytics::sendEvent(const std::string&, const std::string&, const std::string&, long) {}
