#include "engine/render/Compositor.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/base/DrawChanges.h"
#include "engine/core/Director.h"
#include "engine/render/Occlusion.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/SecondDrawer.h"
#include "engine/render/TintCache.h"
#include "engine/render/Transitions.h"
#include "engine/render/TreeDrawing.h"
#include "engine/scene/Scene.h"
#include "engine/texture/ImageDecoder.h"

namespace engine {
namespace {

constexpr uint32_t kBlack = 0xff000000u;

// Sizes the surface's buffer; true when it was made anew, its pixels unset.
bool ensureSize(Surface& surface, int width, int height) {
    const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    surface.width = width;
    surface.height = height;
    if (surface.pixels.size() == count) return false;
    surface.pixels.clear();  // nothing to copy over
    surface.pixels.resize(count);
    return true;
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
    pixman_box32_t box;     // empty when it paints nothing; a pixel wider than `writes`
    pixman_box32_t writes;  // the pixels the painter may write for it
    pixman_box32_t solid;   // the pixels it surely replaces (opaque and unturned), or empty
    Node* node;             // this frame only
    uint32_t pieceFrom, pieceCount;  // its separate pieces, when it told them
    bool same(const Drawn& o) const { return picture == o.picture && samePlace(o); }
    // Drawn the same way from the same picture, whose pixels may have changed.
    bool samePlace(const Drawn& o) const {
        return pieceCount == o.pieceCount && toSurface == o.toSurface && opacity == o.opacity &&
               changes == o.changes && box.x1 == o.box.x1 && box.y1 == o.box.y1 &&
               box.x2 == o.box.x2 && box.y2 == o.box.y2;
    }
};

bool contains(const pixman_box32_t& outer, const pixman_box32_t& inner) {
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && outer.x2 >= inner.x2 &&
           outer.y2 >= inner.y2;
}

// The pixels an opaque unturned draw over `r` writes whatever its rounding: from the first
// whole pixel inside to the last.
pixman_box32_t solidBox(const Rect& r, int width, int height) {
    if (!(r.size.width >= 1 && r.size.height >= 1)) return {0, 0, 0, 0};
    const auto edge = [](float v, int limit) { return int(std::clamp(v, 0.f, float(limit))); };
    const pixman_box32_t b{edge(std::ceil(r.minX()), width), edge(std::ceil(r.minY()), height),
                           edge(std::floor(r.maxX()), width), edge(std::floor(r.maxY()), height)};
    return b.x1 < b.x2 && b.y1 < b.y2 ? b : pixman_box32_t{0, 0, 0, 0};
}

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

// The pixels the painter writes for a draw over `r`: edges on whole pixels stay there (and are
// not snapped); others may round either way, or move by a snap of half a pixel.
pixman_box32_t writeBox(const Rect& r, int width, int height) {
    if (!(r.size.width > 0 && r.size.height > 0)) return {0, 0, 0, 0};
    const auto span = [](float lo, float hi, int limit, int32_t& from, int32_t& to) {
        const bool exact =
            std::fabs(lo - std::round(lo)) < 1e-3f && std::fabs(hi - std::round(hi)) < 1e-3f;
        const auto clampTo = [&](float v) { return int32_t(std::clamp(v, 0.f, float(limit))); };
        from = clampTo(exact ? std::round(lo) : std::floor(lo));
        to = clampTo(exact ? std::round(hi) : std::ceil(hi));
    };
    pixman_box32_t b;
    span(r.minX(), r.maxX(), width, b.x1, b.x2);
    span(r.minY(), r.maxY(), height, b.y1, b.y2);
    return b.x1 < b.x2 && b.y1 < b.y2 ? b : pixman_box32_t{0, 0, 0, 0};
}

bool checking = false;
Compositor::DamageCheck checked;

// The frame drawn whole, compared with what the surface holds.
void checkFrame(const Surface& surface, Scene* scene, const AffineTransform& design) {
    Pixels whole(surface.pixels.size());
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
    long drawnPixels = 0;
    std::vector<PixelBox> drawnBoxes;
    void drewWhole(const Surface& surface) {
        drawnBoxes.assign(1, {0, 0, surface.width, surface.height});
    }
    // What the surface holds, when it holds a frame this compositor drew of the running scene.
    bool valid = false;
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    uint64_t sceneId = 0;
    uint64_t changesSeen = 0;
    std::vector<Drawn> previous, current;
    std::unordered_map<uint64_t, size_t> previousIndex;
    std::vector<pixman_box32_t> damage;

    std::vector<pixman_box32_t> previousPieces, currentPieces;
    std::vector<Rect> pieces;  // scratch
    bool occluding = true;
    Occlusion occlusion;
    // scratch of findDamage(), kept so a frame allocates nothing
    std::vector<char> kept;
    std::vector<size_t> oldPlace, newPlace, oldOrder;

    void collect(Scene* scene, const AffineTransform& design) {
        current.clear();
        currentPieces.clear();
        if (!scene) return;
        visitDraws(
            scene, scene->toParentTransform().then(design),
            [&](Node* node, const AffineTransform& toSurface, float opacity) {
                node->prepareDraw();
                const Rect bounds = node->drawnBounds(toSurface);
                const uint32_t from = uint32_t(currentPieces.size());
                pieces.clear();
                if (node->drawnPieces(toSurface, pieces))
                    for (const Rect& piece : pieces)
                        currentPieces.push_back(pixelBox(piece, width, height));
                current.push_back({node->drawId(), toSurface, opacity, node->changes(),
                                   node->pictureVersion(), pixelBox(bounds, width, height),
                                   writeBox(bounds, width, height),
                                   solidBox(node->opaqueBounds(toSurface, opacity), width, height),
                                   node, from, uint32_t(currentPieces.size()) - from});
            });
    }

    // Draws the frame's first `end` nodes over `area` (their extents): from the last one that
    // covers all of it with solid pixels (then without a clear), or else from the backdrop when
    // it holds the first `held` of them, leaving out what later solid nodes hide. The pixels are
    // those of clearing and drawing every node.
    // With a clip `region`, nodes that draw nothing inside it are not asked to draw.
    void draw(PixmanPainter& painter, const pixman_box32_t& area, pixman_region32_t* region,
              size_t end, size_t held = 0) {
        draw(painter, occlusion, area, region, end, held);
    }
    void draw(PixmanPainter& painter, Occlusion& occlusion, const pixman_box32_t& area,
              pixman_region32_t* region, size_t end, size_t held) {
        size_t start = 0;
        bool clear = true;
        for (size_t i = end; occluding && i-- > 0;)
            if (contains(current[i].solid, area)) {
                start = i;
                clear = false;
                break;
            }
        const bool restore = held > start;
        if (restore) start = held;
        occlusion.start(end - start, area, occluding);
        for (size_t i = end; i-- > start;)
            occlusion.add(i - start, current[i].writes, current[i].solid, current[i].toSurface);
        if (restore)
            copyBackdrop(painter.pixels(), region);
        else if (clear)
            painter.fill(kBlack);
        for (size_t i = start; i < end; ++i) {
            Drawn& d = current[i];
            if (region && (emptyBox(d.writes) || pixman_region32_contains_rectangle(
                                                     region, &d.writes) == PIXMAN_REGION_OUT))
                continue;
            const Occlusion::Clip clip = occlusion.narrow(painter, i - start, region);
            if (clip == Occlusion::Clip::Hidden) continue;
            d.node->draw(painter, d.toSurface, d.opacity);
            if (clip == Occlusion::Clip::Narrowed) painter.setClip(region);
        }
    }

    // The same, by two threads where a second drawer is there and the draws over `area` are
    // worth it: in bands of rows that hold about the same number of pixels to draw, which both
    // threads take in turn. Each band is clipped to its rows (and to `region`), so the two
    // write different pixels, each pixel as drawing it alone would. The painter's clip is
    // `region` again afterwards.
    static constexpr int kBands = 8;
    bool splitLast = false;  // the last frame was drawn by two threads
    Occlusion secondOcclusion;
    std::vector<int64_t> rowCost;  // scratch
    std::vector<int> bandEdges;    // scratch: kBands + 1 rows
    void drawSplit(PixmanPainter& painter, const pixman_box32_t& area, pixman_region32_t* region,
                   size_t end, size_t held = 0) {
        SecondDrawer* second = SecondDrawer::get();
        splitLast = second && splitRows(area, end);
        if (!splitLast) return draw(painter, area, region, end, held);
        std::atomic<int> next{0};
        const auto drawBands = [&](PixmanPainter& p, Occlusion& o) {
            for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < kBands;) {
                const pixman_box32_t band{area.x1, bandEdges[size_t(k)], area.x2,
                                          bandEdges[size_t(k) + 1]};
                if (emptyBox(band)) continue;
                pixman_region32_t clip;
                pixman_region32_init_rects(&clip, &band, 1);
                if (region) pixman_region32_intersect(&clip, &clip, region);
                if (pixman_region32_not_empty(&clip)) {
                    p.setClip(&clip);
                    draw(p, o, band, &clip, end, held);
                }
                pixman_region32_fini(&clip);
            }
        };
        PixmanPainter secondPainter(painter.pixels(), width, height);
        second->start([&] { drawBands(secondPainter, secondOcclusion); });
        drawBands(painter, occlusion);
        second->finish();
        painter.setClip(region);
    }
    // Frames that draw fewer pixels than this are drawn by one thread: handing work over
    // would cost more than it saves.
    static inline int64_t splitFrom = kTwoThreadsFrom;
    // Band edges that share the pixels the first `end` nodes write over `area` out evenly;
    // false when there are too few of them to share.
    bool splitRows(const pixman_box32_t& area, size_t end) {
        rowCost.assign(size_t(height) + 1, 0);
        int64_t total = 0;
        for (size_t i = 0; i < end; ++i) {
            const pixman_box32_t& w = current[i].writes;
            const int x1 = std::max(w.x1, area.x1), x2 = std::min(w.x2, area.x2);
            const int y1 = std::max(w.y1, area.y1), y2 = std::min(w.y2, area.y2);
            if (x1 >= x2 || y1 >= y2) continue;
            rowCost[size_t(y1)] += x2 - x1;
            rowCost[size_t(y2)] -= x2 - x1;
            total += int64_t(x2 - x1) * (y2 - y1);
        }
        if (total < splitFrom || area.y2 - area.y1 < kBands) return false;
        bandEdges.assign(1, area.y1);
        int64_t perRow = 0, sum = 0;
        for (int y = area.y1; y < area.y2 && int(bandEdges.size()) < kBands; ++y) {
            perRow += rowCost[size_t(y)];
            sum += perRow;
            if (sum * kBands >= total * int64_t(bandEdges.size())) bandEdges.push_back(y + 1);
        }
        while (int(bandEdges.size()) <= kBands) bandEdges.push_back(area.y2);
        bandEdges.back() = area.y2;
        return true;
    }

    // The first nodes of the drawing order drawn alone, kept while they stay as they are: the
    // pixels under what changes (stars falling over a room of several layers) are then restored
    // with one copy instead of drawing every layer again.
    struct Backdrop {
        Pixels pixels;             // window-sized, and drawn whole when made
        std::vector<Drawn> nodes;  // what it holds, as they were drawn (`node` not to be used)
    } backdrop;

    void dropBackdrop() { backdrop = {}; }

    // How many of this frame's first nodes the backdrop holds as they are now; 0 when it holds
    // anything else (or everything: then nothing would be drawn over it).
    size_t backdropHeld() const {
        const std::vector<Drawn>& held = backdrop.nodes;
        if (held.empty() || held.size() >= current.size() ||
            backdrop.pixels.size() != size_t(width) * size_t(height))
            return 0;
        for (size_t i = 0; i < held.size(); ++i)
            if (current[i].id != held[i].id || !current[i].same(held[i])) return 0;
        return held.size();
    }

    // The first nodes drawn as in the last frame, in the same order.
    size_t unchangedLead() const {
        size_t n = 0;
        while (n < current.size() && n < previous.size() && current[n].id == previous[n].id &&
               current[n].same(previous[n]))
            ++n;
        return n;
    }

    // In a frame that draws much, a backdrop is made of the unchanged first nodes when they
    // write at least a surface's worth of pixels more than the backdrop held, and the same
    // nodes were the unchanged lead in the frame before too (so a backdrop is not redone for a
    // small gain, nor on a still screen where little is drawn, nor every other frame under
    // something early in the drawing order that keeps changing).
    size_t lastLead = 0;
    size_t refreshBackdrop(size_t held, bool drawsMuch) {
        const size_t lead = unchangedLead();
        const bool kept = lead == lastLead;
        lastLead = lead;
        if (!drawsMuch || !kept || lead <= held || lead >= current.size()) return held;
        long extra = 0;
        for (size_t i = held; i < lead; ++i) {
            const pixman_box32_t& w = current[i].writes;
            if (!emptyBox(w)) extra += long(w.x2 - w.x1) * (w.y2 - w.y1);
        }
        if (extra < long(width) * height) return held;
        backdrop.pixels.resize(size_t(width) * size_t(height));
        PixmanPainter painter(backdrop.pixels.data(), width, height);
        draw(painter, {0, 0, width, height}, nullptr, lead);
        backdrop.nodes.assign(current.begin(), current.begin() + long(lead));
        return lead;
    }

    // The backdrop's pixels over the surface's, inside `region` (everywhere without one).
    void copyBackdrop(uint32_t* to, pixman_region32_t* region) const {
        const uint32_t* from = backdrop.pixels.data();
        if (!region) {
            std::copy(backdrop.pixels.begin(), backdrop.pixels.end(), to);
            return;
        }
        int n = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(region, &n);
        for (int i = 0; i < n; ++i) {
            const pixman_box32_t& b = boxes[i];
            for (int y = b.y1; y < b.y2; ++y) {
                const size_t at = size_t(y) * size_t(width) + size_t(b.x1);
                std::copy_n(from + at, b.x2 - b.x1, to + at);
            }
        }
    }

    // The pixels whose value may differ from the last frame: the old and new boxes of every
    // node drawn differently, come, gone, or moved in the drawing order.
    // Pieces make the damage tighter, but a region of very many pieces costs more to build and
    // clip to than it saves: beyond kMostDamageBoxes each node counts with its one box.
    static constexpr size_t kMostDamageBoxes = 128;
    // A picture changed in place (a canvas stamped) and drawn as before: only where it changed,
    // when the node can tell.
    bool addPictureChange(const Drawn& now, const Drawn& before) {
        if (now.pieceCount != 0 || !now.samePlace(before)) return false;
        Rect changed;
        if (!now.node->changedPictureBounds(before.picture, now.toSurface, changed)) return false;
        pixman_box32_t b = pixelBox(changed, width, height);
        b = {std::max(b.x1, now.box.x1), std::max(b.y1, now.box.y1), std::min(b.x2, now.box.x2),
             std::min(b.y2, now.box.y2)};
        if (!emptyBox(b)) damage.push_back(b);
        return true;
    }
    void findDamage() {
        findDamage(true);
        if (damage.size() > kMostDamageBoxes) findDamage(false);
    }
    void findDamage(bool usePieces) {
        damage.clear();
        previousIndex.clear();
        for (size_t i = 0; i < previous.size(); ++i) previousIndex[previous[i].id] = i;
        const auto addBox = [&](const pixman_box32_t& b) {
            if (!emptyBox(b)) damage.push_back(b);
        };
        // what a node drew in a frame: its pieces when it told them, else its box
        const auto addNow = [&](const Drawn& d) {
            if (d.pieceCount == 0 || !usePieces) return addBox(d.box);
            for (uint32_t k = 0; k < d.pieceCount; ++k) addBox(currentPieces[d.pieceFrom + k]);
        };
        const auto addBefore = [&](const Drawn& d) {
            if (d.pieceCount == 0 || !usePieces) return addBox(d.box);
            for (uint32_t k = 0; k < d.pieceCount; ++k) addBox(previousPieces[d.pieceFrom + k]);
        };
        kept.assign(previous.size(), 0);
        oldPlace.clear(), newPlace.clear();  // of the kept nodes, in the new order
        for (size_t i = 0; i < current.size(); ++i) {
            const Drawn& now = current[i];
            auto it = previousIndex.find(now.id);
            if (it == previousIndex.end()) {
                addNow(now);
                continue;
            }
            const Drawn& before = previous[it->second];
            kept[it->second] = 1;
            oldPlace.push_back(it->second);
            newPlace.push_back(i);
            if (!now.same(before) && !addPictureChange(now, before)) {
                addBefore(before);
                addNow(now);
            }
        }
        for (size_t i = 0; i < previous.size(); ++i)
            if (!kept[i]) addBefore(previous[i]);
        // Kept nodes that changed places among themselves: every one between the first and the
        // last place that differs (outside that span both orders agree, so nothing there
        // changed places with anything).
        oldOrder.clear();  // the kept nodes' previous positions, in the old order
        for (size_t i = 0; i < previous.size(); ++i)
            if (kept[i]) oldOrder.push_back(i);
        size_t first = 0, last = oldPlace.size();
        while (first < last && oldPlace[first] == oldOrder[first]) ++first;
        while (last > first && oldPlace[last - 1] == oldOrder[last - 1]) --last;
        for (size_t k = first; k < last; ++k) {
            addBefore(previous[oldPlace[k]]);
            addNow(current[newPlace[k]]);
        }
    }
};

Compositor::Compositor() : impl_(std::make_unique<Impl>()) {}
Compositor::~Compositor() = default;

void Compositor::setDamageTracking(bool on) {
    impl_->tracking = on;
    impl_->valid = false;
}

void Compositor::setOcclusion(bool on) { impl_->occluding = on; }

void Compositor::setTwoThreadsFrom(int64_t pixels) { Impl::splitFrom = pixels; }

long Compositor::lastDrawnPixels() const { return impl_->drawnPixels; }

size_t Compositor::heldBytes() const {
    return impl_->backdrop.pixels.capacity() * sizeof(uint32_t);
}
const std::vector<PixelBox>& Compositor::lastDrawnBoxes() const { return impl_->drawnBoxes; }

void Compositor::renderFrame(Surface& surface) {
    Impl& s = *impl_;
    s.drawnPixels = long(surface.width) * surface.height;
    Director& director = Director::instance();
    const Size size = director.surfaceSize();
    // A new buffer holds no frame, so it is drawn whole below: no need to clear it first.
    if (ensureSize(surface, int(size.width), int(size.height))) s.valid = false;
    PixmanPainter painter(surface.pixels.data(), surface.width, surface.height);
    const AffineTransform design = exactFit(director.windowSize(), size);
    s.drewWhole(surface);

    if (director.inTransition()) {
        // Every pixel changes while a transition runs.
        s.valid = false;
        const float progress = director.transitionProgress();
        const float cover = transitionCover(progress);
        const bool round = director.transitionKind() == TransitionKind::RoundFade;
        // the round fade's black needs nothing drawn under it
        pixman_region32_t opening;
        const pixman_box32_t box = irisOpening(surface.width, surface.height, cover);
        pixman_region32_init_rects(&opening, &box, 1);
        if (round) painter.setClip(&opening);
        painter.fill(kBlack);
        drawScene(progress < 0.5f ? director.outgoingScene() : director.incomingScene(), painter,
                  design);
        painter.setClip(nullptr);
        pixman_region32_fini(&opening);
        if (round)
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
        s.drawnPixels = 0;
        s.drawnBoxes.clear();
        if (checking) checkFrame(surface, scene, design);
        TintCache::shared().endFrame();
        return;  // nothing changed: the surface already shows this frame
    }
    s.width = surface.width;
    s.height = surface.height;
    // a frame drawn whole draws much: the second drawer wakes while the frame is collected
    if (SecondDrawer* second = SecondDrawer::get(); second && (!sameSurface || s.splitLast))
        second->wake();
    s.collect(scene, design);
    const uint64_t changesBeforeDrawing = drawChanges();
    const pixman_box32_t everything{0, 0, surface.width, surface.height};

    const size_t count = s.current.size();
    if (!sameSurface) {
        s.dropBackdrop();
        s.drawSplit(painter, everything, nullptr, count);
    } else {
        s.findDamage();
        pixman_region32_t region;
        pixman_region32_init_rects(&region, s.damage.data(), int(s.damage.size()));
        int n = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &n);
        s.drawnPixels = 0;
        for (int i = 0; i < n; ++i)
            s.drawnPixels += long(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
        const long all = long(surface.width) * surface.height;
        const size_t held = s.refreshBackdrop(s.backdropHeld(), s.drawnPixels * 4 >= all);
        // Drawn whole or not, only the damage can differ from what the surface held.
        s.drawnBoxes.clear();
        for (int i = 0; i < n; ++i)
            s.drawnBoxes.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
        if (s.drawnPixels * 2 > all) {
            // Mostly changed: drawing it whole costs less than clipping to many pieces.
            s.drawnPixels = all;
            s.drawSplit(painter, everything, nullptr, count, held);
        } else if (s.drawnPixels > 0) {
            painter.setClip(&region);
            s.drawSplit(painter, *pixman_region32_extents(&region), &region, count, held);
            painter.setClip(nullptr);
        }
        pixman_region32_fini(&region);
    }
    // Drawing may itself change things (a label laid out again for a new surface scale): what
    // was collected then no longer tells what was drawn, so the next frame is drawn whole.
    s.valid = s.tracking && drawChanges() == changesBeforeDrawing;
    if (!s.valid) s.dropBackdrop();
    s.pixels = surface.pixels.data();
    s.sceneId = sceneId;
    s.changesSeen = drawChanges();
    s.previous.swap(s.current);
    s.previousPieces.swap(s.currentPieces);
    if (checking) checkFrame(surface, scene, design);
    TintCache::shared().endFrame();
}

void Compositor::renderNode(Node* node, Surface& surface, const AffineTransform& toSurface) {
    if (ensureSize(surface, surface.width, surface.height))
        std::fill(surface.pixels.begin(), surface.pixels.end(), 0u);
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
