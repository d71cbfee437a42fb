/*
 * Turns mouse, key and window events into touches, game key codes and background or foreground
 * changes. The touch emulator remembers the last clamped mouse position and which fingers are
 * down, and computes the second finger from the first whenever it is needed. Its calls return the
 * events to deliver, in order, or an empty list when nothing changed. The foreground tracker
 * likewise reports only real transitions.
 */
#include "desktop/InputMapping.h"

#include <algorithm>

namespace desktop {

using engine::TouchPhase;
using engine::Vec2;

Vec2 TouchEmulator::clamp(Vec2 p) const {
    // The last pixel is size minus one: a width of 1024 allows 0 to 1023. The inner max keeps the
    // upper bound from dropping below zero on an empty surface, which std::clamp does not allow.
    return {std::clamp(p.x, 0.0f, std::max(surface_.width - 1, 0.0f)),
            std::clamp(p.y, 0.0f, std::max(surface_.height - 1, 0.0f))};
}

Vec2 TouchEmulator::mirror(Vec2 p) const {
    // On a 1024 by 768 surface, (100, 200) mirrors to (923, 567).
    return clamp({surface_.width - 1 - p.x, surface_.height - 1 - p.y});
}

std::vector<PixelTouch> TouchEmulator::fingers() const {
    std::vector<PixelTouch> points{{kMouseFinger, mouse_}};
    if (mirrorDown_) points.push_back({kMirrorFinger, mirror(mouse_)});
    return points;
}

std::vector<TouchEvent> TouchEmulator::mouseDown(Vec2 pixels) {
    if (down_) return {};
    mouse_ = clamp(pixels);
    down_ = true;
    mirrorDown_ = pinchHeld_;
    return {{TouchPhase::Began, fingers()}};
}

std::vector<TouchEvent> TouchEmulator::mouseMove(Vec2 pixels) {
    if (!down_) return {};
    const Vec2 p = clamp(pixels);
    // Compared after clamping, so dragging further outside the window past an edge produces no
    // repeated moves.
    if (p.x == mouse_.x && p.y == mouse_.y) return {};
    mouse_ = p;
    return {{TouchPhase::Moved, fingers()}};
}

std::vector<TouchEvent> TouchEmulator::mouseUp(Vec2 pixels) {
    if (!down_) return {};
    // A release at a new position yields a Moved first, so Ended reports a position already
    // announced.
    std::vector<TouchEvent> out = mouseMove(pixels);
    out.push_back({TouchPhase::Ended, fingers()});
    down_ = mirrorDown_ = false;
    return out;
}

std::vector<TouchEvent> TouchEmulator::setPinchHeld(bool held) {
    // Kept even with no button down, because the next mouseDown reads it to start both fingers
    // together.
    pinchHeld_ = held;
    if (!down_ || held == mirrorDown_) return {};
    mirrorDown_ = held;
    // Only the mirror finger is listed; finger 0 stays down and unchanged.
    return {{held ? TouchPhase::Began : TouchPhase::Ended, {{kMirrorFinger, mirror(mouse_)}}}};
}

std::vector<TouchEvent> TouchEmulator::cancel() {
    if (!down_) return {};
    std::vector<TouchEvent> out{{TouchPhase::Cancelled, fingers()}};
    down_ = mirrorDown_ = false;
    return out;
}

std::optional<int> gameKeyFor(SDL_Keycode key) {
    constexpr int kBack = 6;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return kBack;
        default:
            return std::nullopt;
    }
}

ForegroundTracker::Change ForegroundTracker::windowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // hidden_ is left alone here, so a later EXPOSED on a merely unfocused window is
            // ignored.
            return become(true);
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            return become(true);
        case SDL_WINDOWEVENT_EXPOSED:
            // A visible window that is merely unfocused is uncovered often; that is no return.
            if (!hidden_) return Change::None;
            [[fallthrough]];
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hidden_ = false;
            return become(false);
        default:
            return Change::None;
    }
}

ForegroundTracker::Change ForegroundTracker::become(bool background) {
    if (background == background_) return Change::None;
    background_ = background;
    return background ? Change::Background : Change::Foreground;
}

}  // namespace desktop
