#pragma once
// What the host reports through its callbacks, kept for the life of the process. The host calls
// from a thread of its choosing, so every variable is safe to write there and read on the main
// thread: flags and numbers are atomics, strings and lists are copied in and out under a lock.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// A value replaced whole by one thread and read (as a copy) by another.
template <class T>
class HostShared {
  public:
    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

  private:
    mutable std::mutex mutex_;
    T value_{};
};

extern std::atomic<bool> isMoreAppShowFromService;              // false
extern std::atomic<bool> isshowFullAdAtLevelScreenFromService;  // false
extern std::atomic<bool> FullAdClosed;                          // false
extern HostShared<std::string> MoreAppPath;                     // empty
extern HostShared<std::vector<std::string>> MoreAppImgPath;     // empty
extern HostShared<std::vector<std::string>> MoreAppImgUrl;      // empty
extern HostShared<std::vector<std::string>> MoreAppBTNImgPath;  // empty
extern HostShared<std::vector<std::string>> MoreAppBTNImgUrl;   // empty
extern HostShared<std::vector<int>> MoreAppExtras;              // empty
extern std::atomic<int> MoreInterstitialDisplayRate;            // 3
extern std::atomic<int> MoreInterstitialRefreshRate;            // 3
extern std::atomic<int> MoreBTNRefreshRate;                     // 3
extern std::atomic<float> ScalePixels;                          // 100.0
extern std::atomic<bool> IsScaleWithAnimation;                  // false

namespace bridge {
// Back to the values at start (tests, a new run of the headless driver).
void resetHostState();
}  // namespace bridge
