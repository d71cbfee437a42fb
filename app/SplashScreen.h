#pragma once
// The first scene: "Splash.png" over the whole window for 0.5 s, then the main screen, at once
// and without a transition. No touch or key handling.
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class SplashScreen : public engine::Layer {
  public:
    static engine::Scene* createScene();
    static SplashScreen* create();
    bool init() override;
    static constexpr const char* kName = "SplashScreen";
    const char* screenClass() const override { return kName; }
    void RunMyScene(float dt);
};
