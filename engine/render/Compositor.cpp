#include "engine/render/Compositor.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/base/DrawChanges.h"
#include "engine/core/Director.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/TintCache.h"
#include "engine/render/Transitions.h"
#include "engine/render/TreeDrawing.h"
#include "engine/scene/Scene.h"
#include "engine/texture/ImageDecoder.h"

namespace engine {
namespace {

constexpr uint32_t kBlack = 0xff000000u;

void ensureSize(Surface& surface, int width, int height, uint32_t clearTo) {
    const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    surface.width = width;
    surface.height = height;
    if (surface.pixels.size() != count) surface.pixels.assign(count, clearTo);
}

void drawScene(Scene* scene, Painter& painter, const AffineTransform& design) {
    if (scene) drawTree(scene, painter, scene->toParentTransform().then(design));
}

// One node as drawn in a frame: what decides its pixels, and the pixels it may touch.
struct Drawn {
    uint64_t id;
    AffineTransform toSurface;
    float opacity;
    uint64_t changes, picture;
    pixman_box32_t box;  // empty when it paints nothing
    bool same(const Drawn& o) const {
        return toSurface == o.toSurface && opacity == o.opacity && changes == o.changes &&
               picture == o.picture && box.x1 == o.box.x1 && box.y1 == o.box.y1 &&
               box.x2 == o.box.x2 && box.y2 == o.box.y2;
    }
};

// Surface pixels a box of points may touch: widened by a pixel for filtering and snapping.
pixman_box32_t pixelBox(const Rect& r, int width, int height) {
    if (!(r.size.width > 0 && r.size.height > 0)) return {0, 0, 0, 0};
    const auto edge = [](float v, int limit) { return int(std::clamp(v, -2.f, float(limit) + 2)); };
    const int x0 = std::max(edge(std::floor(r.minX()), width) - 1, 0);
    const int y0 = std::max(edge(std::floor(r.minY()), height) - 1, 0);
    const int x1 = std::min(edge(std::ceil(r.maxX()), width) + 1, width);
    const int y1 = std::min(edge(std::ceil(r.maxY()), height) + 1, height);
    if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    return {x0, y0, x1, y1};
}

bool emptyBox(const pixman_box32_t& b) { return b.x1 >= b.x2 || b.y1 >= b.y2; }

bool checking = false;
Compositor::DamageCheck checked;

// The frame drawn whole, compared with what the surface holds.
void checkFrame(const Surface& surface, Scene* scene, const AffineTransform& design) {
    std::vector<uint32_t> whole(surface.pixels.size());
    PixmanPainter painter(whole.data(), surface.width, surface.height);
    painter.fill(kBlack);
    drawScene(scene, painter, design);
    ++checked.frames;
    if (whole == surface.pixels) return;
    if (checked.mismatches++ > 0) return;
    size_t i = 0;
    while (whole[i] == surface.pixels[i]) ++i;
    checked.first = "frame " + std::to_string(checked.frames) + " of " +
                    (scene ? scene->typeName() : "no scene") + " at pixel (" +
                    std::to_string(i % size_t(surface.width)) + ", " +
                    std::to_string(i / size_t(surface.width)) + ")";
}

}  // namespace

void Compositor::checkAgainstFullRedraw(bool on) {
    checking = on;
    if (on) checked = {};
}

Compositor::DamageCheck Compositor::damageCheck() { return checked; }

struct Compositor::Impl {
    bool tracking = true;
    // What the surface holds, when it holds a frame this compositor drew of the running scene.
    bool valid = false;
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    uint64_t sceneId = 0;
    uint64_t changesSeen = 0;
    std::vector<Drawn> previous, current;
    std::unordered_map<uint64_t, size_t> previousIndex;
    std::vector<pixman_box32_t> damage;

    Rect firstOpaque;  // what the first node that paints covers opaquely

    void collect(Scene* scene, const AffineTransform& design) {
        current.clear();
        firstOpaque = {};
        if (!scene) return;
        bool painted = false;
        visitDraws(scene, scene->toParentTransform().then(design),
                   [&](Node* node, const AffineTransform& toSurface, float opacity) {
                       const pixman_box32_t box =
                           pixelBox(node->drawnBounds(toSurface), width, height);
                       if (!painted && !emptyBox(box)) {
                           painted = true;
                           firstOpaque = node->opaqueBounds(toSurface, opacity);
                       }
                       current.push_back({node->drawId(), toSurface, opacity, node->changes(),
                                          node->pictureVersion(), box});
                   });
    }

    // Whether the first picture drawn replaces every pixel of `b`, so no clear is needed.
    bool coveredByFirst(const pixman_box32_t& b) const {
        const Rect& r = firstOpaque;
        return r.size.width > 0 && r.size.height > 0 && r.minX() <= b.x1 && r.minY() <= b.y1 &&
               r.maxX() >= b.x2 && r.maxY() >= b.y2;
    }

    // The pixels whose value may differ from the last frame: the old and new boxes of every
    // node drawn differently, come, gone, or moved in the drawing order.
    void findDamage() {
        damage.clear();
        previousIndex.clear();
        for (size_t i = 0; i < previous.size(); ++i) previousIndex[previous[i].id] = i;
        const auto add = [&](const pixman_box32_t& b) {
            if (!emptyBox(b)) damage.push_back(b);
        };
        std::vector<char> kept(previous.size(), 0);
        std::vector<size_t> oldPlace, newPlace;  // of the kept nodes, in the new order
        for (size_t i = 0; i < current.size(); ++i) {
            const Drawn& now = current[i];
            auto it = previousIndex.find(now.id);
            if (it == previousIndex.end()) {
                add(now.box);
                continue;
            }
            const Drawn& before = previous[it->second];
            kept[it->second] = 1;
            oldPlace.push_back(it->second);
            newPlace.push_back(i);
            if (!now.same(before)) {
                add(before.box);
                add(now.box);
            }
        }
        for (size_t i = 0; i < previous.size(); ++i)
            if (!kept[i]) add(previous[i].box);
        // Kept nodes that changed places among themselves: every one between the first and the
        // last place that differs (outside that span both orders agree, so nothing there
        // changed places with anything).
        std::vector<size_t> oldOrder;  // the kept nodes' previous positions, in the old order
        for (size_t i = 0; i < previous.size(); ++i)
            if (kept[i]) oldOrder.push_back(i);
        size_t first = 0, last = oldPlace.size();
        while (first < last && oldPlace[first] == oldOrder[first]) ++first;
        while (last > first && oldPlace[last - 1] == oldOrder[last - 1]) --last;
        for (size_t k = first; k < last; ++k) {
            add(previous[oldPlace[k]].box);
            add(current[newPlace[k]].box);
        }
    }
};

Compositor::Compositor() : impl_(std::make_unique<Impl>()) {}
Compositor::~Compositor() = default;

void Compositor::setDamageTracking(bool on) {
    impl_->tracking = on;
    impl_->valid = false;
}

void Compositor::renderFrame(Surface& surface) {
    Impl& s = *impl_;
    Director& director = Director::instance();
    const Size size = director.surfaceSize();
    ensureSize(surface, int(size.width), int(size.height), kBlack);
    PixmanPainter painter(surface.pixels.data(), surface.width, surface.height);
    const AffineTransform design = exactFit(director.windowSize(), size);

    if (director.inTransition()) {
        // Every pixel changes while a transition runs.
        s.valid = false;
        const float progress = director.transitionProgress();
        painter.fill(kBlack);
        drawScene(progress < 0.5f ? director.outgoingScene() : director.incomingScene(), painter,
                  design);
        const float cover = transitionCover(progress);
        if (director.transitionKind() == TransitionKind::RoundFade)
            drawIrisCover(painter, cover);
        else if (director.transitionKind() == TransitionKind::Fade)
            drawFadeCover(painter, cover);
        TintCache::shared().endFrame();
        return;
    }

    Scene* scene = director.runningScene();
    const uint64_t sceneId = scene ? scene->drawId() : 0;
    const bool sameSurface = s.valid && s.tracking && s.pixels == surface.pixels.data() &&
                             s.width == surface.width && s.height == surface.height &&
                             s.sceneId == sceneId;
    if (sameSurface && s.changesSeen == drawChanges()) {
        if (checking) checkFrame(surface, scene, design);
        TintCache::shared().endFrame();
        return;  // nothing changed: the surface already shows this frame
    }
    s.width = surface.width;
    s.height = surface.height;
    if (s.tracking) s.collect(scene, design);

    if (!sameSurface) {
        if (!s.tracking || !s.coveredByFirst({0, 0, surface.width, surface.height}))
            painter.fill(kBlack);
        drawScene(scene, painter, design);
    } else {
        s.findDamage();
        if (!s.damage.empty()) {
            pixman_region32_t region;
            pixman_region32_init_rects(&region, s.damage.data(), int(s.damage.size()));
            painter.setClip(&region);
            // No clear where the first picture drawn replaces every damaged pixel anyway.
            if (!s.coveredByFirst(*pixman_region32_extents(&region))) painter.fill(kBlack);
            drawScene(scene, painter, design);
            painter.setClip(nullptr);
            pixman_region32_fini(&region);
        }
    }
    s.valid = s.tracking;
    s.pixels = surface.pixels.data();
    s.sceneId = sceneId;
    // Drawing may itself change things (a label laid out again for a new surface scale).
    s.changesSeen = drawChanges();
    s.previous.swap(s.current);
    if (checking) checkFrame(surface, scene, design);
    TintCache::shared().endFrame();
}

void Compositor::renderNode(Node* node, Surface& surface, const AffineTransform& toSurface) {
    ensureSize(surface, surface.width, surface.height, 0);
    if (surface.pixels.empty()) return;
    PixmanPainter painter(surface.pixels.data(), surface.width, surface.height);
    drawTree(node, painter, toSurface);
}

bool writeScreenshot(const Surface& surface, const std::string& path, std::string* error) {
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() != size_t(surface.width) * size_t(surface.height)) {
        if (error) *error = "no frame has been drawn";
        return false;
    }
    return writePng(path, surface.width, surface.height, surface.pixels.data(), error);
}

}  // namespace engine
