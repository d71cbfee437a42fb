#include "engine/core/Director.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/AffineBlit.h"
#include "engine/render/TintCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

const char* transitionName(TransitionKind kind) {
    switch (kind) {
        case TransitionKind::None:
            return "none";
        case TransitionKind::Fade:
            return "fade";
        case TransitionKind::RoundFade:
            return "round-fade";
    }
    return "none";
}

// Empty when the scene has no screen layer: announceRunning then traces nothing, while
// replaceScene writes "Scene" instead.
const char* screenName(const Scene* scene) {
    const Layer* layer = scene ? scene->screenLayer() : nullptr;
    return layer ? layer->screenClass() : "";
}

// A scene leaving for good: its timers, actions and listeners end with it.
void endScene(Scene* scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

// Tinted and bordered copies of pictures, every drawing thread's: scenes end only here,
// between frames, so no copy of a screen that left is drawn or kept past its end.
void dropPictureCopies() {
    TintCache::shared().clear();
    releaseKeptCopies();
}

void announceRunning(const Scene* scene) {
    const char* name = screenName(scene);
    if (name[0] != '\0') trace("scene", {{"name", name}});
}

}  // namespace

struct Director::SceneState {
    RefPtr<Scene> running;
    // The replacement asked for, applied at the start of the next frame.
    RefPtr<Scene> pending;
    TransitionKind pendingKind = TransitionKind::None;
    float pendingDuration = 0;
    // The transition in progress: `running` is still the outgoing scene.
    RefPtr<Scene> outgoing, incoming;
    TransitionKind kind = TransitionKind::None;
    double duration = 0, elapsed = 0;
    // Set as soon as a transition is asked for, so it covers the time before `incoming` is filled
    // in.
    bool inputBlocked = false;

    std::unique_ptr<Audio> audio;
    std::unique_ptr<KeyValueStore> store;
};

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still find their services.
    static Director* director = new Director();
    return *director;
}

Director::Director() : scenes_(std::make_unique<SceneState>()) {}

Director::~Director() = default;

// --- surface and design canvas ---------------------------------------------------------------

void Director::createView(const std::string& name, Size surfacePixels) {
    viewName_ = name.empty() ? std::string("view") : name;
    surface_ = surfacePixels;
}

void Director::setSurfaceSize(Size pixels) { surface_ = pixels; }

void Director::setDesignResolution(Size design) { design_ = design; }

Size Director::windowSize() const {
    return design_.width > 0 && design_.height > 0 ? design_ : surface_;
}

Size Director::windowSizeInPixels() const { return surface_; }

Vec2 Director::surfaceToView(Vec2 pixels) const {
    const Size window = windowSize();
    if (surface_.width <= 0 || surface_.height <= 0) return pixels;
    // With a 2048 x 1536 surface and a 1024 x 768 design, pixel (200, 100) becomes point (100,
    // 50). Each axis has its own scale.
    return {pixels.x * window.width / surface_.width, pixels.y * window.height / surface_.height};
}

Vec2 Director::viewToWorld(Vec2 view) const { return {view.x, windowSize().height - view.y}; }

Vec2 Director::worldToView(Vec2 world) const { return {world.x, windowSize().height - world.y}; }

// --- clock -----------------------------------------------------------------------------------

void Director::stepFrame(double dt) {
    ++frames_;
    time_ += dt;
    applyPendingScene();
    if (!paused_) {
        actions_.beginFrame();
        scheduler_.tick(float(dt));
        actions_.tick(float(dt));
        advanceTransition(dt);
    }
    AutoreleasePool::drain();
    if (sceneEnded_) {
        // The pictures only the screen that left showed go with it (the new one has taken what
        // it shares by now); the next screen to use one loads it again.
        sceneEnded_ = false;
        textures_.removeUnused();
        dropPictureCopies();
#if defined(__GLIBC__)
        // and what the C library keeps of what the old screen freed (in every thread's arena,
        // not only at the heap's top) goes back to the system too
        malloc_trim(0);
#endif
    }
}

// --- scenes ----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    SceneState& s = *scenes_;
    // Only the first scene starts at once; a later one waits its turn like any replacement.
    if (s.running || s.pending || s.incoming) return replaceScene(scene);
    s.running = scene;
    scene->onEnter();
    announceRunning(scene);
}

void Director::replaceScene(Scene* scene, TransitionKind kind, float duration) {
    if (!scene) {
        ENGINE_LOG_WARN("director", "no scene to replace the running one with");
        return;
    }
    const char* name = screenName(scene);
    trace("replace", {{"scene", name[0] ? name : "Scene"},
                      {"transition", transitionName(kind)},
                      {"duration", duration}});
    SceneState& s = *scenes_;
    // Overwrites a replacement that is still waiting, so the last request before the frame wins.
    s.pending = scene;
    s.pendingKind = duration > 0 ? kind : TransitionKind::None;
    s.pendingDuration = duration > 0 ? duration : 0;
    if (s.pendingKind == TransitionKind::None) return;
    // With a transition the scene on screen stops getting input and timers at once.
    s.inputBlocked = true;
    Scene* current = s.incoming ? s.incoming.get() : s.running.get();
    if (current && current->isRunning()) current->onExit();
}

bool Director::hasPendingScene() const { return bool(scenes_->pending); }

void Director::applyPendingScene() {
    SceneState& s = *scenes_;
    if (!s.pending) return;
    if (s.incoming) finishTransition();
    // Touches still down end while the change is still pending, so whatever the leaving scene
    // does with them cannot ask for another change.
    if (s.pending != s.running) events_.cancelAllTouches();
    RefPtr<Scene> next = std::move(s.pending);
    s.pending = RefPtr<Scene>();
    RefPtr<Scene> old = s.running;
    if (next == old) {
        // Replaced by itself: nothing changes, but a transition asked for stopped it already.
        s.inputBlocked = false;
        if (!old->isRunning()) old->onEnter();
        return;
    }
    if (s.pendingKind == TransitionKind::None) {
        s.running = next;
        s.inputBlocked = false;
        endScene(old.get());
        if (old) sceneEnded_ = true;
        next->onEnter();
        announceRunning(next.get());
        return;
    }
    s.outgoing = old;
    s.incoming = next;
    s.kind = s.pendingKind;
    s.duration = s.pendingDuration;
    s.elapsed = 0;
    s.inputBlocked = true;
    if (old && old->isRunning()) old->onExit();
    next->onEnter();  // its timers and actions run from the start of the transition
}

void Director::advanceTransition(double dt) {
    SceneState& s = *scenes_;
    if (!s.incoming) return;
    s.elapsed += dt;
    // The margin absorbs rounding: 0.3f is slightly above 0.3, so eighteen steps of 1/60 second
    // end just short of that duration, and without the margin the transition would last a
    // nineteenth frame.
    if (s.elapsed >= s.duration - 1e-6) finishTransition();
}

void Director::finishTransition() {
    SceneState& s = *scenes_;
    RefPtr<Scene> old = std::move(s.outgoing);
    s.outgoing = RefPtr<Scene>();
    s.running = std::move(s.incoming);
    s.incoming = RefPtr<Scene>();
    s.kind = TransitionKind::None;
    s.inputBlocked = s.pending && s.pendingKind != TransitionKind::None;
    endScene(old.get());
    if (old) sceneEnded_ = true;
    announceRunning(s.running.get());
}

Scene* Director::runningScene() const { return scenes_->running.get(); }
Scene* Director::outgoingScene() const { return scenes_->outgoing.get(); }
Scene* Director::incomingScene() const { return scenes_->incoming.get(); }
bool Director::inTransition() const { return bool(scenes_->incoming); }

float Director::transitionProgress() const {
    const SceneState& s = *scenes_;
    if (!s.incoming || s.duration <= 0) return 0;
    return float(std::min(1.0, s.elapsed / s.duration));
}

TransitionKind Director::transitionKind() const {
    return scenes_->incoming ? scenes_->kind : TransitionKind::None;
}

void Director::pause() {
    paused_ = true;
    trace("engine", {{"op", "pause"}});
}

void Director::resume() {
    paused_ = false;
    trace("engine", {{"op", "resume"}});
}

// --- input -----------------------------------------------------------------------------------

bool Director::inputAllowed() const { return !scenes_->inputBlocked && !scenes_->incoming; }

void Director::touches(TouchPhase phase, const std::vector<TouchPoint>& viewPoints) {
    if (inputAllowed()) events_.dispatchTouches(phase, viewPoints);
}

void Director::keyReleased(int keyCode) {
    if (inputAllowed()) events_.dispatchKey(keyCode, false);
}

// --- services --------------------------------------------------------------------------------

Audio& Director::audio() {
    // Made on first use; after reset() the next call makes a new one.
    if (!scenes_->audio) scenes_->audio = std::make_unique<Audio>();
    return *scenes_->audio;
}

KeyValueStore& Director::store() {
    if (!scenes_->store) scenes_->store = std::make_unique<KeyValueStore>();
    return *scenes_->store;
}

void Director::reset() {
    SceneState& s = *scenes_;
    RefPtr<Scene> ending[] = {s.running, s.outgoing, s.incoming};
    s.running = s.outgoing = s.incoming = s.pending = RefPtr<Scene>();
    s.kind = s.pendingKind = TransitionKind::None;
    s.inputBlocked = false;
    for (auto& scene : ending) endScene(scene.get());
    for (auto& scene : ending) scene = RefPtr<Scene>();
    AutoreleasePool::drain();
    scheduler_.clear();
    actions_.clear();
    events_.clear();
    textures_.removeAll();
    dropPictureCopies();
    AutoreleasePool::drain();
    s.audio.reset();
    s.store.reset();
    resetMissingAssets();
    paused_ = false;
    sceneEnded_ = false;
    time_ = 0;
    frames_ = 0;
    frameInterval_ = 1.0 / 60;
    viewName_.clear();
    design_ = {0, 0};
    attributes_ = {};
    stats_ = false;
}

}  // namespace engine
