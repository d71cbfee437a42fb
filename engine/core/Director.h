#pragma once
// The director owns the running scene, the clock, the scheduler, actions, input dispatch, the
// texture cache, audio and the store. The game calls it from the main thread only.
//
// Frame: input is delivered between frames; `stepFrame` applies a pending scene replacement,
// runs timers, then actions, then gives back autoreleased objects; after a change of screen the
// texture cache drops the textures nothing uses any more. Drawing is the front door's
// job (render/Compositor) after each step.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/ActionRunner.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/texture/TextureCache.h"

namespace engine {

class Scene;
class Audio;
class KeyValueStore;

enum class TransitionKind { None, Fade, RoundFade };

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

class Director {
  public:
    static Director& instance();

    // --- surface and design canvas ---------------------------------------------------------
    bool hasView() const { return !viewName_.empty(); }
    void createView(const std::string& name, Size surfacePixels);
    const std::string& viewName() const { return viewName_; }
    void setSurfaceSize(Size pixels);  // the drawing surface; may change (window resize)
    Size surfaceSize() const { return surface_; }
    // Exact fit: the design canvas is stretched over the whole surface.
    void setDesignResolution(Size design);
    Size windowSize() const;          // points (the design size once set)
    Size windowSizeInPixels() const;  // = surface size
    // Surface pixels (origin top left) to view points (origin top left).
    Vec2 surfaceToView(Vec2 pixels) const;
    Vec2 viewToWorld(Vec2 view) const;  // flips y
    Vec2 worldToView(Vec2 world) const;
    void setContextAttributes(ContextAttributes a) { attributes_ = a; }
    ContextAttributes contextAttributes() const { return attributes_; }
    void setStatsShown(bool on) { stats_ = on; }
    bool statsShown() const { return stats_; }

    // --- clock ------------------------------------------------------------------------------
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }
    double time() const { return time_; }  // seconds of frames stepped since start
    uint64_t frameCount() const { return frames_; }
    // One frame of `dt` seconds (the front doors pass frameInterval()).
    void stepFrame(double dt);

    // --- scenes -----------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame. With a transition the old scene stops
    // getting input and timers at once; the new scene's timers and actions run from the start
    // of the transition; it becomes the running scene (and gets input) when the transition ends.
    // Without one the old scene goes on until the next frame starts. Touches still down when
    // the change takes effect are cancelled; no input is taken during a transition.
    void replaceScene(Scene* scene, TransitionKind kind = TransitionKind::None, float duration = 0);
    Scene* runningScene() const;
    // A replacement asked for that has not taken effect yet (it does at the next frame).
    bool hasPendingScene() const;
    // During a transition: the scene leaving, the scene coming, and progress 0..1.
    Scene* outgoingScene() const;
    Scene* incomingScene() const;
    bool inTransition() const;
    float transitionProgress() const;
    TransitionKind transitionKind() const;

    // Pausing stops timers and actions; drawing and input go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- input (front doors call these between frames) -------------------------------------
    void touches(TouchPhase phase, const std::vector<TouchPoint>& viewPoints);
    void keyReleased(int keyCode);

    // --- services ---------------------------------------------------------------------------
    Scheduler& scheduler() { return scheduler_; }
    ActionRunner& actions() { return actions_; }
    EventDispatcher& events() { return events_; }
    TextureCache& textures() { return textures_; }
    Audio& audio();
    KeyValueStore& store();

    // Ends the running scene and clears every service: a clean director for the next run
    // (tests, a second start hook).
    void reset();

  private:
    Director();
    ~Director();
    void applyPendingScene();
    void advanceTransition(double dt);
    void finishTransition();
    bool inputAllowed() const;
    struct SceneState;
    std::unique_ptr<SceneState> scenes_;
    std::string viewName_;
    Size surface_{1024, 768};
    Size design_{0, 0};
    ContextAttributes attributes_;
    bool stats_ = false;
    double frameInterval_ = 1.0 / 60;
    double time_ = 0;
    uint64_t frames_ = 0;
    bool paused_ = false;
    bool sceneEnded_ = false;  // a scene left this frame: its pictures can go
    Scheduler scheduler_;
    ActionRunner actions_;
    EventDispatcher events_;
    TextureCache textures_;
};

}  // namespace engine
