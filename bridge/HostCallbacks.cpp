/*
 * Host calls take one of three paths into the game. Reported settings go straight into the shared
 * HostState variables, pause and resume change the director at once under the game lock, and work
 * given to runOnMainThread by another thread is queued until applyHostRequests drains it. A table
 * at the end pairs callback names with argument kinds, so a callback can also be found by name and
 * called with arguments parsed from text.
 */
#include "bridge/HostCallbacks.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>
#include <thread>

#include "bridge/HostCall.h"
#include "bridge/HostState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace bridge {
namespace {

// A default thread id matches no running thread, so until setMainThread is called onMainThread is
// false everywhere and runOnMainThread queues its work.
std::atomic<std::thread::id> g_mainThread{};
// Lets other threads ask about the scene without touching the director. It is as fresh as the last
// publishSceneRunning.
std::atomic<bool> g_sceneRunning{false};

std::recursive_mutex g_gameMutex;

// Work host threads handed to the main thread, oldest first.
std::mutex g_requestsMutex;
std::vector<std::function<void()>> g_requests;

void applyPause(bool pause) {
    auto& director = engine::Director::instance();
    if (pause)
        director.pause();
    else
        director.resume();
}

void requestPause(bool pause) {
    runNow([pause] { applyPause(pause); });
}

bool sceneRunning() {
    if (onMainThread()) return engine::Director::instance().runningScene() != nullptr;
    return g_sceneRunning.load();
}

// Text that is not a (finite) decimal number counts as 0.
float parseNumber(const std::string& text) {
    // Example: " +5" loses the blank and the plus and gives 5, while "+-5" keeps its plus, fails
    // to parse and gives 0.
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n')) ++begin;
    // A plus sign is part of a decimal number too; the parser below only takes a minus.
    if (end - begin > 1 && begin[0] == '+' && begin[1] != '-' && begin[1] != '+') ++begin;
    float value = 0;
    // Parsing ignores the locale and stops at the first character that does not fit, so "12px"
    // gives 12.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The parser accepts "inf" and "nan" as valid, hence the separate finite check.
    if (ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "[a,b,c]" into its trimmed elements; "[]" is empty.
std::optional<std::vector<std::string_view>> splitArray(std::string_view text) {
    text = trim(text);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    // The parts are views into the caller's characters and must not outlive them.
    std::vector<std::string_view> parts;
    // The loop below adds at least one part, so without this test "[]" would give one empty
    // element. Empty places between commas do count: "[a,,b]" gives three elements.
    if (trim(text).empty()) return parts;
    for (;;) {
        size_t comma = text.find(',');
        // When no comma is left, `comma` is npos and substr takes the whole rest, which is the
        // last element.
        parts.push_back(trim(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

}  // namespace

void setMainThread() { g_mainThread.store(std::this_thread::get_id()); }
bool onMainThread() { return g_mainThread.load() == std::this_thread::get_id(); }

void publishSceneRunning() {
    g_sceneRunning.store(engine::Director::instance().runningScene() != nullptr);
}

GameLock::GameLock() : lock_(g_gameMutex) {}

void runNow(const std::function<void()>& task) {
    GameLock lock;
    task();
}

void runOnMainThread(std::function<void()> task) {
    if (onMainThread()) {
        GameLock lock;
        task();
        return;
    }
    // The queue has its own mutex, so a host thread can hand work over while a frame holds the
    // game lock.
    std::lock_guard lock(g_requestsMutex);
    g_requests.push_back(std::move(task));
}

void applyHostRequests() {
    std::vector<std::function<void()>> requests;
    {
        std::lock_guard lock(g_requestsMutex);
        // Swapping the whole queue out lets the tasks run without its mutex. What host threads add
        // meanwhile waits for the next call.
        requests.swap(g_requests);
    }
    // The game lock is not taken here; the tasks count on the main thread already holding it for
    // the frame.
    for (auto& task : requests) task();
    // Published last, so a scene change made by one of the tasks is included.
    publishSceneRunning();
}

namespace callback {

void getMorePath(const std::string& path) { MoreAppPath.set(path); }
// The `::` is required: inside this namespace the bare name means the function, which hides the
// global flag.
void isMoreAppShowFromService(bool on) { ::isMoreAppShowFromService = on; }
void isshowFullAdAtLevelScreenFromService(bool on) { ::isshowFullAdAtLevelScreenFromService = on; }
void FullAdClosedCallback(bool closed) { FullAdClosed = closed; }
void PauseView() { requestPause(true); }
void ResumeView() { requestPause(false); }

void getMoreAppImgPath(const std::vector<std::string>& paths,
                       const std::vector<std::string>& urls) {
    MoreAppImgPath.set(paths);
    MoreAppImgUrl.set(urls);
}

void getMoreAppBtnImgPath(const std::vector<std::string>& paths,
                          const std::vector<std::string>& urls) {
    MoreAppBTNImgPath.set(paths);
    MoreAppBTNImgUrl.set(urls);
}

// Fewer extras than before leave the rates they do not reach as they were.
void getMoreAppExtras(const std::vector<int>& extras) {
    // The list is replaced whole even when it is short. With {5, 4}, the display rate becomes 5,
    // the interstitial refresh rate 4, and the button rate stays.
    MoreAppExtras.set(extras);
    if (extras.size() >= 1) MoreInterstitialDisplayRate = extras[0];
    if (extras.size() >= 2) MoreInterstitialRefreshRate = extras[1];
    if (extras.size() >= 3) MoreBTNRefreshRate = extras[2];
}

void ScaleMyView(const std::string& number) {
    // "49" is stored as 50; text that does not parse is stored as 1.
    ScalePixels = parseNumber(number) + 1;
    // Set after ScalePixels, so a thread that sees the flag turn true also sees the new size.
    IsScaleWithAnimation = true;
    ENGINE_LOG_DEBUG("bridge", "ScaleMyView: %g", static_cast<double>(ScalePixels.load()));
    if (!sceneRunning())
        callHostVoid("com/quorvane/lumora/jni/AndroidJNI", "taskbarRemoveCallback");
}

}  // namespace callback

namespace {
using K = HostArgKind;
// The index is not range checked: an entry's `params` must list every argument its lambda reads.
const HostArg& at(const std::vector<HostArg>& a, size_t i) { return a[i]; }
}  // namespace

const std::vector<HostCallback>& hostCallbacks() {
    // Built on first use and not changed afterwards, so pointers from findHostCallback stay valid.
    // The lambdas must capture nothing, or they would not convert to the plain function pointer in
    // `invoke`.
    static const std::vector<HostCallback> table = {
        {"getMorePath", {K::String}, [](auto& a) { callback::getMorePath(at(a, 0).text); }},
        {"isMoreAppShowFromService",
         {K::Bool},
         [](auto& a) { callback::isMoreAppShowFromService(at(a, 0).flag); }},
        {"isshowFullAdAtLevelScreenFromService",
         {K::Bool},
         [](auto& a) { callback::isshowFullAdAtLevelScreenFromService(at(a, 0).flag); }},
        {"FullAdClosedCallback",
         {K::Bool},
         [](auto& a) { callback::FullAdClosedCallback(at(a, 0).flag); }},
        {"PauseView", {}, [](auto&) { callback::PauseView(); }},
        {"ResumeView", {}, [](auto&) { callback::ResumeView(); }},
        {"getMoreAppImgPath",
         {K::StringArray, K::StringArray},
         [](auto& a) { callback::getMoreAppImgPath(at(a, 0).strings, at(a, 1).strings); }},
        {"getMoreAppBtnImgPath",
         {K::StringArray, K::StringArray},
         [](auto& a) { callback::getMoreAppBtnImgPath(at(a, 0).strings, at(a, 1).strings); }},
        {"getMoreAppExtras",
         {K::IntArray},
         [](auto& a) { callback::getMoreAppExtras(at(a, 0).ints); }},
        {"ScaleMyView", {K::String}, [](auto& a) { callback::ScaleMyView(at(a, 0).text); }},
    };
    return table;
}

// The match is exact and case-sensitive; an unknown name gives null.
const HostCallback* findHostCallback(std::string_view name) {
    for (const auto& c : hostCallbacks())
        if (name == c.name) return &c;
    return nullptr;
}

// Fills just the field that belongs to `kind`; the others keep their defaults.
std::optional<HostArg> parseHostArg(HostArgKind kind, std::string_view text) {
    HostArg arg;
    arg.kind = kind;
    switch (kind) {
        case K::String:
            arg.text = std::string(text);
            return arg;
        case K::Bool:
            if (text != "true" && text != "false") return std::nullopt;
            arg.flag = text == "true";
            return arg;
        case K::StringArray: {
            auto parts = splitArray(text);
            if (!parts) return std::nullopt;
            // Copies each view into a string, since HostArg may outlive `text`.
            for (auto p : *parts) arg.strings.emplace_back(p);
            return arg;
        }
        case K::IntArray: {
            auto parts = splitArray(text);
            if (!parts) return std::nullopt;
            for (auto p : *parts) {
                int v = 0;
                auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
                // The number must fill the whole element: "3x" stops early and an empty element is
                // an error. One bad element rejects the whole array.
                if (ec != std::errc() || ptr != p.data() + p.size()) return std::nullopt;
                arg.ints.push_back(v);
            }
            return arg;
        }
    }
    // Reached only when `kind` holds a value outside the enum, as each named kind returns above.
    return std::nullopt;
}

}  // namespace bridge
