#include "desktop/Presenter.h"

#include <string_view>

#include "engine/base/Log.h"
#include "engine/render/Compositor.h"

namespace desktop {

std::unique_ptr<Presenter> Presenter::open(const char* title, int width, int height,
                                           std::string* error) {
    std::unique_ptr<Presenter> p(new Presenter);
    // Frames are composed on the CPU at the window's own size, so the renderer only copies them
    // 1:1. On X11 the plain software path (shared-memory images) does that for a fraction of
    // what a GL renderer costs where GL itself is software (Xvfb, virtual machines). The
    // environment (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) still decides if set.
    if (std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "x11") {
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    p->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Frames are paced by the runner's clock, not by vertical sync (refresh rates differ).
    if (p->window_) p->renderer_ = SDL_CreateRenderer(p->window_, -1, 0);
    if (!p->renderer_) {
        *error = SDL_GetError();
        return nullptr;
    }
    return p;
}

Presenter::~Presenter() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

engine::Size Presenter::pixelSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Presenter::toPixels(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const engine::Size px = pixelSize();
    return {w > 0 ? x * px.width / w : static_cast<float>(x),
            h > 0 ? y * px.height / h : static_cast<float>(y)};
}

void Presenter::present(const engine::Surface& surface) {
    if (surface.width <= 0 || surface.height <= 0) return;
    if (!texture_ || textureWidth_ != surface.width || textureHeight_ != surface.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, surface.width, surface.height);
        if (!texture_) {
            ENGINE_LOG_WARN("window", "cannot make the frame texture: %s", SDL_GetError());
            return;
        }
        // The frame is the whole picture: copied as it is (premultiplied over black is the
        // colour itself), never blended with what was there.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = surface.width;
        textureHeight_ = surface.height;
    }
    SDL_UpdateTexture(texture_, nullptr, surface.pixels.data(), surface.width * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace desktop
