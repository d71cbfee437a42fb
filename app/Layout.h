#pragma once
// A screen's layout as a table: one row per node, in creation order, built by one helper.
//
//   const app::NodeSpec<BagView> rows[] = {
//       {&BagView::bagBackground, "bag_view_bg.png", {512, 384}, app::Scale::Fit, 0},
//       {&BagView::bagLid, "BagView_lid.png", app::kParked, app::Scale::Mean, 2, {.opacity = 0}},
//   };
//   app::buildLayout(*this, rows);
//
// Positions are design units (x times sx, y times sy). The image is a string so rows can name
// files chosen at run time (the current character's art).
#include <cstdint>
#include <span>
#include <string>

#include "app/Screen.h"
#include "engine/scene/Sprite.h"

namespace app {

enum class Scale {
    Fit,   // (sx, sy): full-screen pictures
    Mean,  // (sx + sy) / 2: buttons and single items
    One,   // unscaled
};

// Far outside the window: a node parked here can be neither seen nor hit.
constexpr engine::Vec2 kParked{100000, 100000};

struct StartState {
    bool visible = true;
    uint8_t opacity = 255;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 times{1, 1};  // multiplies the scale kind per axis (0.3 x mean, vertical 0)
    float rotation = 0;
    bool flipX = false;
    int tag = -1;
};

struct SpriteRow {
    std::string image;
    engine::Vec2 position;
    Scale scale = Scale::Fit;
    int z = 0;
    StartState start = {};
};

template <class T>
struct NodeSpec {
    engine::Sprite* T::*member;
    std::string image;
    engine::Vec2 position;
    Scale scale = Scale::Fit;
    int z = 0;
    StartState start = {};
};

// The scale of a kind on this screen.
engine::Vec2 scaleOf(const ScreenLayer& screen, Scale kind);
// Creates the sprite of a row and adds it to `parent` (the screen when null).
engine::Sprite* addSprite(ScreenLayer& screen, const SpriteRow& row,
                          engine::Node* parent = nullptr);

template <class T>
void buildLayout(T& screen, std::span<const NodeSpec<T>> rows, engine::Node* parent = nullptr) {
    for (const auto& row : rows)
        screen.*row.member =
            addSprite(screen, {row.image, row.position, row.scale, row.z, row.start}, parent);
}
template <class T, size_t N>
void buildLayout(T& screen, const NodeSpec<T> (&rows)[N], engine::Node* parent = nullptr) {
    buildLayout(screen, std::span<const NodeSpec<T>>(rows), parent);
}

}  // namespace app
