#pragma once
// How the desktop's mouse, keyboard and window events become the game's touches, keys and
// background/foreground moments. Pure logic: the window runner feeds SDL's events in, sends the
// results to the director.
#include <SDL_keycode.h>
#include <SDL_video.h>

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/EventDispatcher.h"

namespace desktop {

// A finger in drawing-surface pixels, origin top left.
struct PixelTouch {
    int id;
    engine::Vec2 pixels;
};
struct TouchEvent {
    engine::TouchPhase phase;
    std::vector<PixelTouch> points;
};

// The mouse is finger 0 while a button is held. While a pinch modifier (Ctrl or Shift) is also
// held, finger 1 mirrors finger 0 around the centre of the window, so dragging away from the
// centre spreads the fingers and dragging towards it closes them. Fingers stay inside the window.
class TouchEmulator {
  public:
    static constexpr int kMouseFinger = 0, kMirrorFinger = 1;

    void setSurfaceSize(engine::Size pixels) { surface_ = pixels; }
    std::vector<TouchEvent> mouseDown(engine::Vec2 pixels);
    std::vector<TouchEvent> mouseMove(engine::Vec2 pixels);  // nothing unless a button is held
    std::vector<TouchEvent> mouseUp(engine::Vec2 pixels);
    // The pinch modifier went down or up; adds or lifts finger 1 while finger 0 is down.
    std::vector<TouchEvent> setPinchHeld(bool held);
    // The window lost focus mid-touch: every finger is cancelled.
    std::vector<TouchEvent> cancel();
    bool fingerDown() const { return down_; }

  private:
    engine::Vec2 clamp(engine::Vec2 p) const;
    engine::Vec2 mirror(engine::Vec2 p) const;
    std::vector<PixelTouch> fingers() const;

    engine::Size surface_{1024, 768};
    engine::Vec2 mouse_;
    bool down_ = false, pinchHeld_ = false, mirrorDown_ = false;
};

inline bool isPinchModifier(SDL_Keycode key) {
    return key == SDLK_LCTRL || key == SDLK_RCTRL || key == SDLK_LSHIFT || key == SDLK_RSHIFT;
}

// The game's key code for a released desktop key, if it has one: Escape and Backspace (and a
// keyboard's Back key) are the back key, 6.
std::optional<int> gameKeyFor(SDL_Keycode key);

// The app goes to the background when its window loses the focus, is minimised or is hidden,
// and comes back as soon as it is shown again: restored, maximised, shown, uncovered after being
// hidden, or focused, whichever comes first. Without a window manager a restored window may
// never get the focus back, so waiting for the focus alone would leave the game paused.
class ForegroundTracker {
  public:
    enum class Change { None, Background, Foreground };
    // One SDL window event (SDL_WINDOWEVENT_*); returns the change to announce, if any.
    Change windowEvent(Uint8 event);
    bool inBackground() const { return background_; }

  private:
    Change become(bool background);
    bool background_ = false;
    bool hidden_ = false;  // minimised or hidden: being uncovered then means shown again
};

}  // namespace desktop
