/*
 * Darkens a finished frame in place for a scene change. transitionCover() turns progress into an
 * amount of black, which either dims the whole frame or sets the radius of a circular opening.
 * irisOpening() and drawIrisCover() take that radius from one function, and their margins must
 * change together, or the box could miss pixels the cover still reads.
 */
#include "engine/render/Transitions.h"

#include <algorithm>
#include <cmath>

namespace engine {

float transitionCover(float progress) {
    progress = std::clamp(progress, 0.f, 1.f);
    // Progress 0.25 and 0.75 both give 0.5; the midpoint gives 1.
    return progress < 0.5f ? progress * 2 : (1 - progress) * 2;
}

void drawFadeCover(PixmanPainter& painter, float cover) { painter.darken(cover); }

namespace {

float irisRadius(int w, int h, float cover) {
    return std::hypot(w / 2.f, h / 2.f) * (1 - std::min(cover, 1.f));
}

}  // namespace

pixman_box32_t irisOpening(int width, int height, float cover) {
    if (cover <= 0) return {0, 0, width, height};
    const float radius = irisRadius(width, height, cover);
    // a pixel or two wider than the rows and spans drawIrisCover blends
    const auto span = [&](float centre, int limit, int32_t& from, int32_t& to) {
        from = std::clamp(int(std::floor(centre - radius)) - 2, 0, limit);
        to = std::clamp(int(std::ceil(centre + radius)) + 2, from, limit);
    };
    pixman_box32_t box;
    span(width / 2.f, width, box.x1, box.x2);
    span(height / 2.f, height, box.y1, box.y2);
    return box;
}

void drawIrisCover(PixmanPainter& painter, float cover) {
    if (cover <= 0) return;
    const int w = painter.width(), h = painter.height();
    const float cx = w / 2.f, cy = h / 2.f;
    const float radius = irisRadius(w, h, cover);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = painter.pixels() + size_t(y) * size_t(w);
        const float dy = y + 0.5f - cy;
        if (std::fabs(dy) >= radius + 1) {
            std::fill(row, row + w, 0xff000000u);
            continue;
        }
        // Rows just past the rim make the difference negative, hence the floor of 0 before the
        // root.
        const float half = std::sqrt(std::max(radius * radius - dy * dy, 0.f));
        // Pixels more than a pixel outside the rim are black whatever they held.
        const int from = std::clamp(int(std::floor(cx - half)) - 2, 0, w);
        const int to = std::clamp(int(std::ceil(cx + half)) + 2, from, w);
        std::fill(row, row + from, 0xff000000u);
        std::fill(row + to, row + w, 0xff000000u);
        for (int x = from; x < to; ++x) {
            // With cx = 50 and half = 30.25, pixel 19 has its centre 30.5 away: 30.25 - 30.5 + 0.5
            // = 0.25, so keep is 64 of 256.
            const float inside = std::clamp(half - std::fabs(x + 0.5f - cx) + 0.5f, 0.f, 1.f);
            if (inside >= 1) {
                // In that row pixel 20 is fully inside: x becomes int(79.25) = 79 and the loop's
                // ++x resumes at 80, on the far rim. The max keeps x from moving back.
                x = std::max(x, int(cx + half - 1));  // jump to the far rim
                continue;
            }
            const uint32_t keep = uint32_t(inside * 256);
            const uint32_t p = row[x];
            row[x] = 0xff000000u | ((((p >> 16) & 0xff) * keep >> 8) << 16) |
                     ((((p >> 8) & 0xff) * keep >> 8) << 8) | ((p & 0xff) * keep >> 8);
        }
    }
}

}  // namespace engine
