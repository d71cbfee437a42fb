/*
 * Builds scene nodes from table rows. addNode has makeNode create the object for the row's kind,
 * applyStart gives it its place, scale and look, and only then is it attached to a menu, a parent
 * or the screen itself. addSprite wraps its arguments in a row and takes the same path, so both
 * ways of adding a sprite follow the same placement rules.
 */
#include "app/Layout.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"

namespace app {
namespace {

// The pattern is a printf format that takes one int, and both ends of the range are included:
// "a%02d.png" with 1 to 3 gives a01.png, a02.png and a03.png. A last number below the first gives
// an empty list, and a name is cut at 255 characters.
std::vector<std::string> frameFiles(const Frames& frames) {
    std::vector<std::string> files;
    for (int k = frames.first; k <= frames.last; ++k) {
        char name[256];
        std::snprintf(name, sizeof name, frames.pattern, k);
        files.emplace_back(name);
    }
    return files;
}

// The meaning of row.file depends on the kind: an image, a particle file or texture, or a label's
// text. Only a button uses onPress.
engine::Node* makeNode(ScreenLayer& screen, const NodeRow& row,
                       engine::ImageButton::Callback onPress) {
    switch (row.kind) {
        case Kind::Sprite: {
            auto* sprite = engine::Sprite::create(row.file);
            if (row.frames.pattern) {
                // An endless animation is built to play once, because the repeatForever action
                // around it does the repeating.
                engine::FrameAnimation animation{
                    frameFiles(row.frames), row.frames.delay,
                    row.frames.loops == kForever ? 1 : row.frames.loops};
                auto* play = engine::act::animate(std::move(animation));
                sprite->runAction(row.frames.loops == kForever
                                      ? engine::act::repeatForever(play)
                                      : static_cast<engine::Action*>(play));
            }
            return sprite;
        }
        case Kind::Particle: {
            // A positive galaxy value selects the built-in effect, and the row's file then serves
            // only as an optional texture for it.
            if (row.galaxy <= 0) return engine::ParticleSystem::create(row.file);
            auto* galaxy = engine::ParticleSystem::createGalaxy(row.galaxy);
            if (!row.file.empty()) galaxy->setTexture(row.file);
            return galaxy;
        }
        case Kind::Label: {
            auto* label = engine::Label::create(row.file, row.font, row.size, {}, row.align);
            label->setTextColor(row.color);
            return label;
        }
        case Kind::Menu:
            return engine::Menu::create();
        case Kind::Button: {
            // Without a pressed image the button shows the same picture in both states.
            const std::string pressed = row.pressed ? row.pressed : row.file;
            return engine::ImageButton::create(row.file, pressed, std::move(onPress));
        }
        case Kind::RenderTexture: {
            const engine::Size window = screen.windowSize;
            return engine::RenderTexture::create(static_cast<int>(window.width),
                                                 static_cast<int>(window.height));
        }
    }
    return nullptr;
}

void applyStart(ScreenLayer& screen, engine::Node* node, const NodeRow& row) {
    const engine::Vec2 scale = scaleOf(screen, row.scale);
    node->setAnchorPoint(row.start.anchor);
    // A render texture has the size of the window, so it is centred there and the row's position
    // is ignored. For other placed kinds the unscaled offset is added after the conversion from
    // design coordinates, so screen scaling does not change it.
    if (row.kind == Kind::RenderTexture)
        node->setPosition(screen.windowSize.width / 2, screen.windowSize.height / 2);
    else if (row.kind != Kind::Menu)  // a menu keeps its place at the window centre
        node->setPosition(screen.design(row.position) + row.start.unscaled);
    node->setScale(scale.x * row.start.times.x, scale.y * row.start.times.y);
    node->setRotation(row.start.rotation);
    // Nodes that are not sprites ignore flipX.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setFlippedX(row.start.flipX);
    node->setOpacity(row.start.opacity);
    node->setVisible(row.start.visible);
    // A tag of -1 means that the row gives none, and the node's own tag is left alone.
    if (row.start.tag != -1) node->setTag(row.start.tag);
}

}  // namespace

// Fit may stretch the two axes differently, while Mean uses one factor for both and so keeps
// proportions.
engine::Vec2 scaleOf(const ScreenLayer& screen, Scale kind) {
    switch (kind) {
        case Scale::Fit:
            return {screen.sx, screen.sy};
        case Scale::Mean:
            return {screen.meanScale(), screen.meanScale()};
        case Scale::One:
            break;
    }
    return {1, 1};
}

// A button goes into the menu and its parent argument is ignored; other kinds ignore the menu and
// fall back to the screen when the parent is null. The result is null for a button without a menu,
// so a caller must check before using it.
engine::Node* addNode(ScreenLayer& screen, const NodeRow& row, engine::Node* parent,
                      engine::Menu* menu, engine::ImageButton::Callback onPress) {
    engine::Node* node = makeNode(screen, row, std::move(onPress));
    if (row.kind == Kind::Button) {
        // A button that names no menu cannot be shown anywhere: a table error.
        if (!menu) return nullptr;
        applyStart(screen, node, row);
        menu->addButton(static_cast<engine::ImageButton*>(node), row.z);
        return node;
    }
    applyStart(screen, node, row);
    (parent ? parent : &screen)->addChild(node, row.z);
    return node;
}

// The fields after the frames are fillers that makeNode does not read for a sprite. The cast at
// the end holds because the row's kind is fixed to Sprite here.
engine::Sprite* addSprite(ScreenLayer& screen, const std::string& file, engine::Vec2 position,
                          Scale scale, int z, const StartState& start, engine::Node* parent) {
    static const Frames kNoFrames{};
    const NodeRow row{Kind::Sprite,
                      file,
                      position,
                      scale,
                      z,
                      start,
                      kNoFrames,
                      0,
                      "",
                      12,
                      {255, 255, 255, 255},
                      engine::TextAlign::Center,
                      nullptr};
    return static_cast<engine::Sprite*>(addNode(screen, row, parent, nullptr, {}));
}

}  // namespace app
