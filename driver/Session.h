#pragma once
// One headless run of the game: the same start as the window runner and the JNI entry points
// (start hook, then the start sequence with the drawing surface), on a simulated clock of
// exactly 1/60 s frames. Input goes in between frames, in design points (origin bottom left).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Compositor.h"

namespace driver {

constexpr double kFrame = 1.0 / 60;

struct SessionSetup {
    std::string assets;  // asset folder (already resolved)
    std::string store;   // empty: in memory
    uint32_t seed = 1;
    int character = 1;
    engine::Size size{1024, 768};
    bool render = true;
};

class Session {
  public:
    // Starts the game at t = 0. `started()` says whether the start sequence ran.
    explicit Session(const SessionSetup& setup);
    ~Session();  // shuts the game down and leaves a clean director
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const { return started_; }
    bool rendering() const { return render_; }

    void frame();         // one frame, drawn unless rendering is off
    void frames(long n);  // stops early once the check given to `stopWhen` says so
    void stopWhen(std::function<bool()> check) { stop_ = std::move(check); }
    void wait(double seconds);  // rounded up to whole frames
    // Wall-clock seconds the last frame took (step and draw).
    double lastFrameSeconds() const { return lastFrameSeconds_; }
    // Called before and after every frame (the monkey watches the clock and the running scene).
    void setFrameObservers(std::function<void()> before, std::function<void()> after) {
        beforeFrame_ = std::move(before);
        afterFrame_ = std::move(after);
    }

    // One touch event of one finger, at a design point.
    void touch(engine::TouchPhase phase, int id, engine::Vec2 point);
    void touches(engine::TouchPhase phase, const std::vector<std::pair<int, engine::Vec2>>& points);
    void tap(engine::Vec2 p);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps);
    void pinch(engine::Vec2 a0, engine::Vec2 b0, engine::Vec2 a1, engine::Vec2 b1, int steps);
    void keyBack();
    void background();
    void foreground();

    // The current frame, drawn now.
    const engine::Surface& currentFrame();
    // Bytes of the surface frames are drawn into and of what the compositor keeps beside it.
    size_t surfaceBytes() const {
        return surface_.pixels.capacity() * sizeof(uint32_t) + compositor_.heldBytes();
    }
    // Frames drawn whole instead of only what changed (for comparisons).
    void setDamageTracking(bool on) { compositor_.setDamageTracking(on); }
    // Writes the current frame as a PNG. Fails when rendering is off.
    bool shot(const std::string& path, std::string& error);

  private:
    bool started_ = false;
    bool render_ = true;
    double lastFrameSeconds_ = 0;
    std::function<void()> beforeFrame_, afterFrame_;
    std::function<bool()> stop_;
    engine::Compositor compositor_;
    engine::Surface surface_;
};

}  // namespace driver
