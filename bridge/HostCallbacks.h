#pragma once
// The callbacks the host makes into the game. The exported JNI functions
// (Java_com_quorvane_lumora_jni_AndroidJNI_<name>) convert their Java arguments (null strings,
// arrays and elements count as empty) and call these; the headless driver's `host NAME ARGS...`
// calls them through `hostCallbacks()`, so both reach the same code.
//
// Any thread may call them. PauseView and ResumeView act at once, on whatever thread calls them,
// under the game lock (below): a host stops frames in the background, so a pause that waited
// for the next frame could wait for good. A host call made from a host thread (ScaleMyView's)
// is traced on that thread.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bridge::callback {
void getMorePath(const std::string& path);
void isMoreAppShowFromService(bool on);
void isshowFullAdAtLevelScreenFromService(bool on);
void FullAdClosedCallback(bool closed);
void PauseView();
void ResumeView();
void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls);
void getMoreAppBtnImgPath(const std::vector<std::string>& paths,
                          const std::vector<std::string>& urls);
void getMoreAppExtras(const std::vector<int>& extras);
void ScaleMyView(const std::string& number);
}  // namespace bridge::callback

namespace bridge {

enum class HostArgKind { String, Bool, IntArray, StringArray };

struct HostArg {
    HostArgKind kind = HostArgKind::String;
    std::string text;
    bool flag = false;
    std::vector<int> ints;
    std::vector<std::string> strings;
};

struct HostCallback {
    const char* name;  // the part after "Java_com_quorvane_lumora_jni_AndroidJNI_"
    std::vector<HostArgKind> params;
    void (*invoke)(const std::vector<HostArg>& args);  // args match `params`
};

const std::vector<HostCallback>& hostCallbacks();
const HostCallback* findHostCallback(std::string_view name);
// A script argument as the host would pass it: strings as they are, booleans "true"/"false",
// arrays "[a,b,c]" ("[]" is empty; elements are trimmed). Nothing when the text does not fit.
std::optional<HostArg> parseHostArg(HostArgKind kind, std::string_view text);

// The game lock. The main thread holds it while it runs a frame, a start or a shutdown (the front
// doors take it), so a host thread holding it may change the director: it waits at most for the
// frame in progress. Recursive: the main thread may take it again inside a frame.
class GameLock {
  public:
    GameLock();

  private:
    std::unique_lock<std::recursive_mutex> lock_;
};

// Runs `task` at once on the main thread (under the game lock); from any other thread it is
// queued and runs, in order, when the main thread next calls `applyHostRequests`. For input,
// which belongs to the frame it arrives in.
void runOnMainThread(std::function<void()> task);
// Runs `task` now on the calling thread, under the game lock. For what must not wait for a
// frame: pausing, muting and resuming.
void runNow(const std::function<void()>& task);
// The main thread: runs what host threads queued (pause and resume requests, input from a host
// UI thread). Front doors call it at the start of every frame, before stepping the director.
void applyHostRequests();
// The thread that runs the game; set by the start sequence (app::startGame).
void setMainThread();
bool onMainThread();
// Whether a scene runs, as host threads may ask; the main thread keeps it current.
void publishSceneRunning();

}  // namespace bridge
