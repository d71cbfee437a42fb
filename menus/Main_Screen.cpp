/*
 * Builds the title menu and connects it to the host bridge and the sound switch. init adds the
 * caption, then the table's nodes, and last makes the sound button agree with music, a value kept
 * outside this class where 1 is on and 0 is off. The start of a touch gives the click and the
 * dimming and opens the privacy page; play and sound wait for its end.
 */
#include "menus/Main_Screen.h"

#include "app/EntryAction.h"
#include "app/Globals.h"
#include "app/Layout.h"
#include "bridge/demoClass.h"
#include "engine/audio/Audio.h"
#include "engine/core/Platform.h"
#include "engine/texture/TextureCache.h"

namespace {

// The space after the underscore belongs to the file name in both pictures.
constexpr const char* kSoundOn = "MainScreen_ sound.png";
constexpr const char* kSoundOff = "MainScreen_ sound_OFF.png";
constexpr uint8_t kPressed = 150;
// Set to 10 and clamped by the audio engine to its maximum: full volume.
constexpr float kFullVolume = 10;

using enum app::Kind;
using S = app::Scale;

// The more sprite is never moved, so never seen or touched.
// clang-format off
const app::Rows<Main_Screen> kNodes = {
    {Sprite, &Main_Screen::mainBackground, "MainScreen_BG.png",          {512, 384},     S::Fit,  0},
    {Sprite, &Main_Screen::playButton,     "MainScreen_play-button.png", {524.97f, 255}, S::Mean, 0},
    {Sprite, &Main_Screen::moreSprite,     "MainScreen_more.png",        {2000, 2000},   S::Mean, 0},
    {Sprite, &Main_Screen::soundButton,    kSoundOn,                     {110, 645},     S::Mean, 0},
};
// clang-format on

}  // namespace

bool Main_Screen::init() {
    if (!startScreen()) return false;
    addPrivacyLabel();
    demoClass::VixPromotion_ShowHomeScreenPopup(true);
    scheduleOnce("showmore", 2.0f, [this](float dt) { showmore(dt); });
    readWindow();

    app::build(*this, kNodes);
    Entry_Action::EntryAction(playButton, 0, 0.5f, Entry_Action::Shake);
    // Needs soundButton, so it follows the build, whose row starts with the sound-on picture
    // whatever music says.
    showSoundState();

    epilogue();
    return true;
}

void Main_Screen::addPrivacyLabel() {
    privacyLabel = engine::Label::create("Privacy Policy", "Arial Rounded MT Bold", 40);
    // Layer 20 keeps the caption above the nodes built later on layer 0.
    addChild(privacyLabel, 20);
    privacyLabel->setTextColor({255, 255, 255, 255});
    // Placed from the window itself: the scale factors are not read yet at this point.
    const engine::Size window = director().windowSize();
    // Scales the design point (831.1, 122.82). A 2048 by 1536 window is landscape and gives 2 *
    // 831.1 = 1662.2 and 2 * 122.82 = 245.64. A square window takes the portrait divisors.
    const bool landscape = window.width > window.height;
    privacyLabel->setPosition(window.width / (landscape ? 1024 : 768) * 831.1f,
                              window.height / (landscape ? 768 : 1024) * 122.82f);
    privacyLabel->enableOutline({0, 0, 0, 255}, 2);
}

// Values of music other than 0 and 1 leave picture and volume as they are.
void Main_Screen::showSoundState() {
    auto& sound = audio();
    if (music == 0) {
        soundButton->setTexture(textures().add(kSoundOff));
        sound.setEffectsVolume(0);
    } else if (music == 1) {
        soundButton->setTexture(textures().add(kSoundOn));
        sound.resumeMusic();
        sound.setEffectsVolume(kFullVolume);
    }
}

// Whatever is not 1 counts as off and turns on. Picture, audio and music change together, so
// showSoundState finds them in step on the next visit.
void Main_Screen::toggleSound() {
    auto& sound = audio();
    if (music == 1) {
        soundButton->setTexture(textures().add(kSoundOff));
        sound.pauseMusic();
        sound.setEffectsVolume(0);
        music = 0;
    } else {
        sound.resumeMusic();
        soundButton->setTexture(textures().add(kSoundOn));
        sound.setEffectsVolume(kFullVolume);
        music = 1;
    }
}

const char* Main_Screen::privacyPageAddress() { return MAPLEDAY_PRIVACY_URL; }

void Main_Screen::showmore(float) { demoClass::VixPromotion_ShowMoreButton(); }

bool Main_Screen::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = updateTouchPoint(touch);
    if (inside(privacyLabel, p)) {
        engine::openUrl(privacyPageAddress());
    } else if (inside(playButton, p)) {
        playEffect(app::kClickSound);
        playButton->setOpacity(kPressed);
    } else if (inside(moreSprite, p)) {
        playEffect(app::kClickSound);
    } else if (inside(soundButton, p)) {
        // Plays before toggleSound runs, so when the sound is being switched on this click still
        // starts at effects volume 0.
        playEffect(app::kClickSound);
        soundButton->setOpacity(kPressed);
    }
    return true;
}

void Main_Screen::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = updateTouchPoint(touch);
    // Both are restored, as the touch may end away from the button it dimmed.
    playButton->setOpacity(255);
    soundButton->setOpacity(255);
    // Only where the touch ends counts.
    if (inside(playButton, p)) goTo("Level_Selection", engine::TransitionKind::RoundFade, 1.0f);
    if (inside(soundButton, p)) toggleSound();
}

void Main_Screen::onKeyReleased(int keyCode, engine::Event*) {
    if (keyCode == engine::KeyListener::kBackKey) demoClass::getInstance();
}
