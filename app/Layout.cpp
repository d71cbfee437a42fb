#include "app/Layout.h"

namespace app {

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

engine::Sprite* addSprite(ScreenLayer& screen, const SpriteRow& row, engine::Node* parent) {
    engine::Sprite* sprite = engine::Sprite::create(row.image);
    const engine::Vec2 scale = scaleOf(screen, row.scale);
    sprite->setAnchorPoint(row.start.anchor);
    sprite->setPosition(screen.design(row.position));
    sprite->setScale(scale.x * row.start.times.x, scale.y * row.start.times.y);
    sprite->setRotation(row.start.rotation);
    sprite->setFlippedX(row.start.flipX);
    sprite->setOpacity(row.start.opacity);
    sprite->setVisible(row.start.visible);
    if (row.start.tag != -1) sprite->setTag(row.start.tag);
    (parent ? parent : &screen)->addChild(sprite, row.z);
    return sprite;
}

}  // namespace app
