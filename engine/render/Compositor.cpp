#include "engine/render/Compositor.h"

#include "engine/core/Director.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/TintCache.h"
#include "engine/render/Transitions.h"
#include "engine/render/TreeDrawing.h"
#include "engine/scene/Scene.h"
#include "engine/texture/ImageDecoder.h"

namespace engine {
namespace {

void ensureSize(Surface& surface, int width, int height, uint32_t clearTo) {
    const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    surface.width = width;
    surface.height = height;
    if (surface.pixels.size() != count) surface.pixels.assign(count, clearTo);
}

void drawScene(Scene* scene, Painter& painter, const AffineTransform& design) {
    if (scene) drawTree(scene, painter, scene->toParentTransform().then(design));
}

}  // namespace

struct Compositor::Impl {};

Compositor::Compositor() : impl_(std::make_unique<Impl>()) {}
Compositor::~Compositor() = default;

void Compositor::renderFrame(Surface& surface) {
    Director& director = Director::instance();
    const Size pixels = director.surfaceSize();
    ensureSize(surface, int(pixels.width), int(pixels.height), 0xff000000u);
    PixmanPainter painter(surface.pixels.data(), surface.width, surface.height);
    painter.fill(0xff000000u);
    const AffineTransform design = exactFit(director.windowSize(), pixels);

    if (director.inTransition()) {
        const float progress = director.transitionProgress();
        drawScene(progress < 0.5f ? director.outgoingScene() : director.incomingScene(), painter,
                  design);
        const float cover = transitionCover(progress);
        if (director.transitionKind() == TransitionKind::RoundFade)
            drawIrisCover(painter, cover);
        else if (director.transitionKind() == TransitionKind::Fade)
            drawFadeCover(painter, cover);
    } else {
        drawScene(director.runningScene(), painter, design);
    }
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
