#pragma once
// The window and its presentation: each frame's surface (premultiplied ARGB32, the size of the
// window's drawing area) goes to the screen through a streaming texture.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
struct Surface;
}

namespace desktop {

class Presenter {
  public:
    // A resizable window of `points` (SDL's video subsystem must be initialised); null with
    // `error` set if no window can be made.
    static std::unique_ptr<Presenter> open(const char* title, int width, int height,
                                           std::string* error);
    ~Presenter();

    // The drawing area in pixels (more than the window size in points on a high-density screen).
    engine::Size pixelSize() const;
    // Window coordinates (points) of a mouse event to drawing-area pixels.
    engine::Vec2 toPixels(int x, int y) const;
    void present(const engine::Surface& surface);
    Uint32 windowId() const { return SDL_GetWindowID(window_); }

  private:
    Presenter() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace desktop
