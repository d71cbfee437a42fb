#include "engine/render/Occlusion.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PixmanPainter.h"

namespace engine {
namespace {

// Beyond this many opaque boxes in a frame the earlier ones are not looked at: each draw is
// held against every later box.
constexpr size_t kMostSolids = 256;

bool empty(const pixman_box32_t& b) { return b.x1 >= b.x2 || b.y1 >= b.y2; }

pixman_box32_t meet(const pixman_box32_t& a, const pixman_box32_t& b) {
    const pixman_box32_t m{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
                           std::min(a.y2, b.y2)};
    return empty(m) ? pixman_box32_t{0, 0, 0, 0} : m;
}

bool contains(const pixman_box32_t& outer, const pixman_box32_t& inner) {
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && outer.x2 >= inner.x2 &&
           outer.y2 >= inner.y2;
}

// Node points to surface pixels one to one (y turned down), as a picture at its own size is
// drawn.
bool unscaled(const AffineTransform& t) {
    constexpr float kNear = 1e-4f;
    return std::fabs(t.a - 1) < kNear && std::fabs(t.d + 1) < kNear && std::fabs(t.b) < kNear &&
           std::fabs(t.c) < kNear;
}

long pixels(const pixman_region32_t& r) {
    int n = 0;
    const pixman_box32_t* b = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&r), &n);
    long sum = 0;
    for (int i = 0; i < n; ++i) sum += long(b[i].x2 - b[i].x1) * (b[i].y2 - b[i].y1);
    return sum;
}

}  // namespace

Occlusion::Occlusion() {
    pixman_region32_init(&seen_);
    pixman_region32_init(&hidden_);
}

Occlusion::~Occlusion() {
    pixman_region32_fini(&seen_);
    pixman_region32_fini(&hidden_);
}

void Occlusion::start(size_t count, const pixman_box32_t& area, bool on) {
    on_ = on;
    area_ = area;
    solids_.clear();
    looks_.resize(count);
}

long Occlusion::hidden(const pixman_box32_t& solid, const pixman_box32_t& writes) {
    const pixman_box32_t m = meet(solid, writes);
    return empty(m) ? 0 : long(m.x2 - m.x1) * (m.y2 - m.y1);
}

void Occlusion::add(size_t index, const pixman_box32_t& writes, const pixman_box32_t& solid,
                    const AffineTransform& toSurface) {
    Look& look = looks_[index];
    look.writes = meet(writes, area_);
    look.solidsAfter = uint32_t(solids_.size());
    look.seen = Seen::Whole;
    look.copied = unscaled(toSurface);
    if (!on_) return;
    long hiddenPixels = 0;  // counting twice what boxes hide together
    if (!empty(look.writes))
        for (const pixman_box32_t& s : solids_) {
            if (contains(s, look.writes)) {
                look.seen = Seen::None;
                break;
            }
            hiddenPixels += hidden(s, look.writes);
        }
    if (look.seen == Seen::Whole && hiddenPixels >= kLeastHidden) look.seen = Seen::Part;
    const pixman_box32_t replaced = meet(solid, area_);
    if (!empty(replaced) && solids_.size() < kMostSolids) solids_.push_back(replaced);
}

// What of the draw's box, inside the frame's clip, the boxes in `hiders_` leave; false when
// nothing.
bool Occlusion::seenAround(const pixman_box32_t& writes, const pixman_region32_t* clip) {
    pixman_box32_t box = writes;
    pixman_region32_reset(&seen_, &box);
    if (clip) pixman_region32_intersect(&seen_, &seen_, const_cast<pixman_region32_t*>(clip));
    insidePixels_ = pixels(seen_);
    pixman_region32_fini(&hidden_);
    pixman_region32_init_rects(&hidden_, hiders_.data(), int(hiders_.size()));
    pixman_region32_subtract(&seen_, &seen_, &hidden_);
    return pixman_region32_not_empty(&seen_);
}

template <typename Keep>
bool Occlusion::keepHiders(const pixman_box32_t& writes, const pixman_region32_t* clip, Keep keep) {
    const size_t before = hiders_.size();
    hiders_.erase(std::remove_if(hiders_.begin(), hiders_.end(),
                                 [&](const pixman_box32_t& s) { return !keep(s); }),
                  hiders_.end());
    if (hiders_.empty()) return false;
    if (hiders_.size() < before) seenAround(writes, clip);
    return true;
}

Occlusion::Clip Occlusion::narrow(PixmanPainter& painter, size_t index,
                                  const pixman_region32_t* clip) {
    const Look& look = looks_[index];
    if (look.seen == Seen::None) return Clip::Hidden;
    if (look.seen == Seen::Whole) return Clip::Kept;
    const pixman_box32_t& w = look.writes;
    hiders_.clear();
    for (uint32_t k = 0; k < look.solidsAfter; ++k)
        if (hidden(solids_[k], w) > 0) hiders_.push_back(solids_[k]);
    if (!seenAround(w, clip)) return Clip::Hidden;
    // Seen in part: boxes are kept out only where it pays. Out of a copy, boxes inside its rows
    // are kept out only when they hide at least half of it, else only whole rows.
    const auto many = [&](const pixman_box32_t& s) { return hidden(s, w) >= kLeastHidden; };
    if (!keepHiders(w, clip, many)) return Clip::Kept;
    const auto across = [&](const pixman_box32_t& s) { return s.x1 <= w.x1 && s.x2 >= w.x2; };
    if (look.copied && 2 * pixels(seen_) > insidePixels_ && !keepHiders(w, clip, across))
        return Clip::Kept;
    painter.setClip(&seen_);
    return Clip::Narrowed;
}

}  // namespace engine
