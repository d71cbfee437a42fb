/*
 * Defines the variables that the host callbacks write and resets them on request. The starting
 * values stand both in the definitions and in resetHostState, so a change to one needs the same
 * change in the other. The reset stores one variable after another, not all in one step.
 */
#include "bridge/HostState.h"

std::atomic<bool> isMoreAppShowFromService{false};
std::atomic<bool> isshowFullAdAtLevelScreenFromService{false};
std::atomic<bool> FullAdClosed{false};
HostShared<std::string> MoreAppPath;
HostShared<std::vector<std::string>> MoreAppImgPath;
HostShared<std::vector<std::string>> MoreAppImgUrl;
HostShared<std::vector<std::string>> MoreAppBTNImgPath;
HostShared<std::vector<std::string>> MoreAppBTNImgUrl;
HostShared<std::vector<int>> MoreAppExtras;
std::atomic<int> MoreInterstitialDisplayRate{3};
std::atomic<int> MoreInterstitialRefreshRate{3};
std::atomic<int> MoreBTNRefreshRate{3};
std::atomic<float> ScalePixels{100.0f};
std::atomic<bool> IsScaleWithAnimation{false};

namespace bridge {
void resetHostState() {
    isMoreAppShowFromService = false;
    isshowFullAdAtLevelScreenFromService = false;
    FullAdClosed = false;
    // Empty braces build an empty string or list, the same value a new HostShared holds.
    MoreAppPath.set({});
    MoreAppImgPath.set({});
    MoreAppImgUrl.set({});
    MoreAppBTNImgPath.set({});
    MoreAppBTNImgUrl.set({});
    MoreAppExtras.set({});
    MoreInterstitialDisplayRate = 3;
    MoreInterstitialRefreshRate = 3;
    MoreBTNRefreshRate = 3;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
}
}  // namespace bridge
