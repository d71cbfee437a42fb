#pragma once
// The title screen: play button (to the carousel), sound switch, "Privacy Policy" caption. Tells
// the host the home screen is showing and, after 2 s, to show its more-apps button.
#include "app/Screen.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

class Main_Screen : public app::Screen<Main_Screen, "Main_Screen"> {
  public:
    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    // The back key goes to the host.
    void onKeyReleased(int keyCode, engine::Event* event) override;
    void showmore(float dt = 0);
    // The privacy-policy page, a setting of the build.
    static const char* privacyPageAddress();

    engine::Label* privacyLabel = nullptr;
    engine::Sprite* mainBackground = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* moreSprite = nullptr;
    engine::Sprite* soundButton = nullptr;

  private:
    void addPrivacyLabel();
    void showSoundState();
    void toggleSound();
};
