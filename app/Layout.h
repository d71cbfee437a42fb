#pragma once
// A screen's nodes as one table: one row per node, in creation order, built by `build`. A row
// names its kind, the member that keeps the node (a member, one element of a member array, or
// none), its file (picture, particle file, label text, normal button picture), its position in
// design units, its scale kind, its z, its start state and what only its kind needs.
//
//   using enum app::Kind;
//   using S = app::Scale;
//   // clang-format off
//   const app::Rows<BrushAndBath> kNodes = {
//       {Sprite,   {},                            "BrushView_Background.png",  {512, 384}, S::Fit,
//       1}, {Sprite,   &BrushAndBath::runningWater,   "Brush_Water_Animation1.png", {517, 129},
//       S::Fit, 3,
//                  {.visible = false}, {.frames = {"Brush_Water_Animation%d.png", 1, 8, 0.05f,
//                  app::kForever}}},
//       {Sprite,   {&BrushAndBath::mugParts, 0},  "Brush_Mug_1.png",           {936, 152}, S::Fit,
//       3}, {Particle, {},                            "Fireworks.plist",           {353, 641},
//       S::Fit, 10}, {Label,    &Spell::wordLetters0,          "A",                         {0,
//       457},   S::Mean, 15,
//                  {.visible = false}, {.font = "CHUBBY", .size = 75}},
//       {Menu,     &ClassView::boardMenu,         "",                          {},         S::One,
//       15}, {Button,   &ClassView::numberButton,      "CV_Number.png",             {-400, 300},
//       S::Mean, 0,
//                  {.tag = 101}, {.pressed = "CV_Number.png", .menu = &ClassView::boardMenu}},
//   };
//   // clang-format on
//   app::build(*this, kNodes);
//
// Positions are design units (x times sx, y times sy); a button's position is its offset from
// the window centre, where its menu stands. Rows are plain values, so a screen may build a table
// at run time when a file depends on state (the current character's art).
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Screen.h"
#include "engine/base/Color.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace app {

enum class Kind {
    Sprite,         // a picture; with `frames` it plays a frame animation from creation
    Particle,       // a particle effect from a file, or the galaxy preset when `galaxy` > 0
    Label,          // a text label: the file is its text
    Menu,           // a menu of image buttons, at the window centre
    Button,         // an image button joining a menu made by an earlier row
    RenderTexture,  // a canvas the size of the window, at its centre
};

enum class Scale {
    Fit,   // (sx, sy): full-screen pictures
    Mean,  // (sx + sy) / 2: buttons and single items
    One,   // unscaled
};

// Far outside the window: a node parked here can be neither seen nor hit.
constexpr engine::Vec2 kParked{100000, 100000};
constexpr int kForever = -1;

struct StartState {
    bool visible = true;
    uint8_t opacity = 255;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 times{1, 1};  // multiplies the scale kind per axis (0.3 x mean, vertical 0)
    float rotation = 0;
    bool flipX = false;
    int tag = -1;
    engine::Vec2 unscaled{0, 0};  // window points added to the scaled position (not scaled)
};

// Frame files are a printf pattern with one %d, numbered first..last.
struct Frames {
    const char* pattern = nullptr;
    int first = 1, last = 1;
    float delay = 0.1f;
    int loops = kForever;
};

// What only some kinds need.
template <class T>
struct Extra {
    Frames frames = {};                                   // Sprite
    int galaxy = 0;                                       // Particle: preset with this many
    const char* font = "";                                // Label
    float size = 12;                                      // Label
    engine::Color4B color{255, 255, 255, 255};            // Label
    engine::TextAlign align = engine::TextAlign::Center;  // Label
    const char* pressed = nullptr;                        // Button: pressed picture (default: same)
    engine::Menu* T::*menu = nullptr;                     // Button: the menu it joins
    void (T::*onPress)(engine::ImageButton*) = nullptr;   // Button: default `Settings`
};

// Where a row's node is kept: a member, one element of a member array, or nowhere.
template <class T>
class Slot {
  public:
    Slot() = default;
    Slot(std::nullptr_t) {}
    // A member of the screen or of its skeleton (`homeMenu`, `homeButton`).
    template <class N, class B>
    requires std::is_base_of_v<B, T> Slot(N* B::*member)
        : keep_([member](T& screen, engine::Node* node) {
              screen.*member = static_cast<N*>(node);
          }) {}
    template <class N, size_t K>
    Slot(N* (T::*array)[K], size_t index)
        : keep_([array, index](T& screen, engine::Node* node) {
              (screen.*array)[index] = static_cast<N*>(node);
          }) {}
    template <class N, size_t K>
    Slot(std::array<N*, K> T::*array, size_t index)
        : keep_([array, index](T& screen, engine::Node* node) {
              (screen.*array).at(index) = static_cast<N*>(node);
          }) {}
    void keep(T& screen, engine::Node* node) const {
        if (keep_) keep_(screen, node);
    }

  private:
    std::function<void(T&, engine::Node*)> keep_;
};

template <class T>
struct Row {
    Kind kind = Kind::Sprite;
    Slot<T> slot;
    std::string file;
    engine::Vec2 position;
    Scale scale = Scale::Fit;
    int z = 0;
    StartState start = {};
    Extra<T> extra = {};
};
template <class T>
using Rows = std::vector<Row<T>>;

// The scale of a kind on this screen.
engine::Vec2 scaleOf(const ScreenLayer& screen, Scale kind);

// Builders of one node each, in the screen's coordinates; the node is added to `parent` (the
// screen when null), except buttons, which join `menu`.
struct NodeRow {
    Kind kind;
    const std::string& file;
    engine::Vec2 position;
    Scale scale;
    int z;
    const StartState& start;
    const Frames& frames;
    int galaxy;
    const char* font;
    float size;
    engine::Color4B color;
    engine::TextAlign align;
    const char* pressed;
};
engine::Node* addNode(ScreenLayer& screen, const NodeRow& row, engine::Node* parent,
                      engine::Menu* menu, engine::ImageButton::Callback onPress);

// A sprite alone, for screens that make one outside a table.
engine::Sprite* addSprite(ScreenLayer& screen, const std::string& file, engine::Vec2 position,
                          Scale scale = Scale::Fit, int z = 0, const StartState& start = {},
                          engine::Node* parent = nullptr);

// Builds every row in order into `screen`, keeping the nodes in `owner`: the screen itself, or
// a part of it with members of its own (a board of the classroom). Buttons call `extra.onPress`
// of the owner, or the owner's `Settings` when it has one.
template <class T>
void build(ScreenLayer& screen, T& owner, std::span<const Row<T>> rows,
           engine::Node* parent = nullptr) {
    for (const Row<T>& row : rows) {
        const Extra<T>& x = row.extra;
        engine::Menu* menu = x.menu ? owner.*x.menu : nullptr;
        engine::ImageButton::Callback onPress;
        if (row.kind == Kind::Button) {
            if (x.onPress) {
                onPress = [&owner, f = x.onPress](engine::ImageButton* b) { (owner.*f)(b); };
            } else if constexpr (requires(engine::ImageButton * b) { owner.Settings(b); }) {
                onPress = [&owner](engine::ImageButton* b) { owner.Settings(b); };
            }
        }
        engine::Node* node =
            addNode(screen,
                    {row.kind, row.file, row.position, row.scale, row.z, row.start, x.frames,
                     x.galaxy, x.font, x.size, x.color, x.align, x.pressed},
                    parent, menu, std::move(onPress));
        row.slot.keep(owner, node);
    }
}
template <class T>
void build(T& screen, std::span<const Row<T>> rows, engine::Node* parent = nullptr) {
    build(screen, screen, rows, parent);
}
template <class T>
void build(T& screen, const Rows<T>& rows, engine::Node* parent = nullptr) {
    build(screen, screen, std::span<const Row<T>>(rows), parent);
}
template <class T>
void build(ScreenLayer& screen, T& owner, const Rows<T>& rows, engine::Node* parent = nullptr) {
    build(screen, owner, std::span<const Row<T>>(rows), parent);
}

}  // namespace app
