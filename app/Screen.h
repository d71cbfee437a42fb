#pragma once
// The skeleton every screen after the splash stands on: a layer in a scene of its own, built in
// the same steps, with the same listeners and the same small members.
//
//   class Main_Screen : public app::Screen<Main_Screen, "Main_Screen"> { ... };
//   bool Main_Screen::init() {
//       if (!prologue()) return false;   // analytics, host calls, window size, effects stopped
//       ...                              // the screen's own nodes
//       epilogue();                      // back key after 1 s, touch listener, Start_Vocal
//       return true;
//   }
//
// A screen's state numbers (shown in the node dump and read by `expect state`) are declared once,
// as a table in its .cpp:
//
//   const app::StateTable<Level_Selection> Level_Selection::kStates = {
//       {"currentLevel", &Level_Selection::currentLevel},
//   };
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Listeners.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Audio;
class KeyValueStore;
class TextureCache;
}  // namespace engine

namespace app {

constexpr const char* kClickSound = "button_click_sound_2.mp3";

class ScreenLayer : public engine::Layer {
  public:
    // Bound to the screen's single-touch listener. The base versions only update `touchPoint`;
    // `onTouchesBegan` takes every touch.
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    // A touch the system took away (a gesture of its own, the app leaving): ends as a lift at
    // its last point would, so nothing stays held. A screen that treats it otherwise overrides.
    virtual void onTouchesCancelled(engine::Touch* touch, engine::Event* event);
    // Bound to the keyboard listener; key code 6 is the back key. Does nothing here.
    virtual void onKeyReleased(int keyCode, engine::Event* event);

    void EnableTouch();
    void DisableTouch();
    // Touches off for `delay` seconds; a later call replaces the pending re-enable.
    void TouchMethod(float delay);
    void EnabledKeyBack();
    void DisableKeyBack();
    // Plays an effect whose file name is empty (no loop, pitch 1, pan 0, gain 1): nothing is heard.
    void Start_Vocal(float dt = 0);
    void update(float dt) override;

    // The services a screen uses, reached through the screen rather than named singletons.
    static engine::Director& director();
    static engine::Audio& audio();
    static engine::KeyValueStore& store();
    static engine::TextureCache& textures();
    // Every effect of the game plays once at pitch 1, pan 0, gain 1; returns the effect id.
    static int playEffect(const std::string& file);
    static int playLoopedEffect(const std::string& file);
    static void stopAllEffects();
    // Replaces the running scene with a new screen of that class (see app/Navigation.h).
    static bool goTo(std::string_view screen,
                     engine::TransitionKind transition = engine::TransitionKind::None,
                     float duration = 0);
    // Asked before a press that leads away plays or shows anything (see app/Navigation.h).
    static bool mayGoTo(std::string_view screen);
    // The hit test of every screen: the point, in this layer's coordinates, lies inside the
    // node's bounding box.
    static bool inside(const engine::Node* node, engine::Vec2 p);
    // The contact test of every screen: the two nodes' bounding boxes meet (edges included).
    static bool overlap(const engine::Node* a, const engine::Node* b);

    float meanScale() const { return (sx + sy) / 2; }
    // A design point (1024 x 768 canvas) in this window.
    engine::Vec2 design(engine::Vec2 p) const { return {p.x * sx, p.y * sy}; }
    bool touchEnabled() const { return touchListener && touchListener->isEnabled(); }
    bool keyBackEnabled() const { return keyListener && keyListener->isEnabled(); }

    engine::Size windowSize;
    float sx = 0, sy = 0;
    engine::Vec2 touchPoint;
    engine::KeyListener* keyListener = nullptr;
    engine::SingleTouchListener* touchListener = nullptr;

  protected:
    // Creation, first steps: the layer itself, the analytics name "mapleday : <class>", then the
    // host is told this is not the home screen and to hide its more-apps button.
    bool startScreen();
    // Window size, sx and sy; all effects stopped.
    void readWindow();
    bool prologue() {
        if (!startScreen()) return false;
        readWindow();
        return true;
    }
    // Last steps: keyboard listener (off for the first second), single-touch listener at the
    // layer's scene-graph priority, `Start_Vocal` after 1 s.
    void epilogue();
    // The touch in this layer's coordinates (view -> world -> layer), kept in `touchPoint`.
    engine::Vec2 updateTouchPoint(engine::Touch* touch);
};

// A screen class's name as a template argument.
template <size_t N>
struct ClassName {
    char text[N];
    constexpr ClassName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// A state number: an int member, or one element of an int array member (shown as
// "name.element", e.g. "garmentAvailable.socks").
template <class T>
struct StateRow {
    StateRow(const char* name, int T::*member)
        : name(name), value([member](const T& screen) { return &(screen.*member); }) {}
    template <size_t K>
    StateRow(const char* name, std::array<int, K> T::*array, size_t index)
        : name(name),
          value([array, index](const T& screen) { return &(screen.*array).at(index); }) {}
    const char* name;
    std::function<const int*(const T&)> value;
};
template <class T>
using StateTable = std::vector<StateRow<T>>;

// The layer made and initialised, autoreleased; null when `init` fails.
template <class T>
T* create() {
    return engine::makeAutoreleased<T>();
}

// A new scene holding a new T (the scene stays empty when T cannot be made).
template <class T>
engine::Scene* createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = create<T>()) scene->addChild(layer);
    return scene;
}

// Gives a screen class its `createScene`, `create`, class name and state numbers.
template <class Derived, ClassName Name, class Base = ScreenLayer>
class Screen : public Base {
  public:
    static engine::Scene* createScene() { return app::createScene<Derived>(); }
    static Derived* create() { return app::create<Derived>(); }
    // The class name: the analytics name's tail, the dump's `screen`, the registry's key.
    static constexpr const char* kName = Name.text;
    const char* screenClass() const override { return kName; }

    std::vector<engine::Layer::StateNumber> stateNumbers() const override {
        std::vector<engine::Layer::StateNumber> numbers;
        if constexpr (requires { Derived::kStates; }) {
            const auto& self = static_cast<const Derived&>(*this);
            for (const auto& row : Derived::kStates) numbers.push_back({row.name, row.value(self)});
        }
        return numbers;
    }
};

}  // namespace app
