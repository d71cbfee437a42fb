#pragma once
// Level 3, the bath. The child drags the standing character into the tub, opens the tap to fill
// it, and uses the shelf: soap (lather, then the shower or the towel), a toy (into the water, where
// it rocks), the towel, and shampoo (held over the head, poured, rubbed into lather, then rinsed
// by the shower or the towel). Four tasks count: the tap, the hair, the soap and a toy. When all
// four are done the celebration follows and the level stays.
#include <array>

#include "app/ScreenLevel.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

class BathView2 : public app::Level<BathView2, "BathView2"> {
  public:
    // `tapState`, `showerState`
    static constexpr int kOff = 1;
    static constexpr int kOn = 2;
    // `selectedItem`
    static constexpr int kNothing = 0, kSoap = 1, kToy = 2, kTowel = 3, kShampoo = 4,
                         kCharacter = 5;
    // `shampooState`
    static constexpr int kOnShelf = 1, kOverHead = 2, kPouring = 3, kOnHair = 4;
    static constexpr int kFirstToyTag = 10000;
    static constexpr int kBubbleCount = 49;

    bool init() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    // The bath's celebration ends on nothing.
    void Level_Completed() override {}

    // Slides the sprite in from 500 x sx to the left (`fromLeft`) or right, after `delay`.
    void EntryAction(engine::Sprite* sprite, float duration, float delay, bool fromLeft);
    void On_Standup_EyeAnimation(float dt = 0);
    void On_BathTub_EyeAnimation(float dt = 0);
    // The face in the tub.
    void Normal_Expression();
    void Happy_Expression();
    void Happy_Expression2();
    void Sad_Expression();
    void Shocking_Expression();
    // 0.1 s after the tap opens: the water rises, once.
    void Start_Water_Animation();
    // 1 s after pouring starts: the bottle goes back to the shelf, the shampoo is on the hair.
    void Shampoo_COmplete();
    // Every 0.1 s while the shower runs: the lather thins.
    void Bubble_Opacity_Down(float dt = 0);

    // The toy in the water with that tag, or null.
    engine::Sprite* toyInTub(int tag) const;

    ~BathView2() override;

    engine::Sprite* background = nullptr;
    engine::Sprite* tubBack = nullptr;
    engine::Sprite* waterBack = nullptr;
    engine::Sprite* waterFront = nullptr;
    engine::Sprite* tubFront = nullptr;
    engine::Sprite* tubFrontCopy = nullptr;
    engine::Sprite* standingBody = nullptr;
    engine::Sprite* standingFace = nullptr;
    engine::Sprite* standingEyes = nullptr;
    engine::Sprite* tubBody = nullptr;
    engine::Sprite* tubFace = nullptr;
    engine::Sprite* tubEyes = nullptr;
    engine::Sprite* shelf = nullptr;
    engine::ParticleSystem* showerSpray = nullptr;  // what this bath put in `Shower_Water`
    engine::Sprite* showerHead = nullptr;
    engine::Sprite* showerValve = nullptr;
    engine::Sprite* tapPart1 = nullptr;
    engine::Sprite* tapPart2 = nullptr;
    engine::Sprite* tapDrip = nullptr;
    engine::Sprite* tapButton = nullptr;
    engine::Sprite* soapThumb = nullptr;
    engine::Sprite* soap = nullptr;
    engine::Sprite* toyThumb = nullptr;
    engine::Sprite* toy = nullptr;
    engine::Sprite* towelThumb = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* shampooThumb = nullptr;
    engine::Sprite* shampooBottle = nullptr;
    engine::Sprite* shampooBlob = nullptr;
    std::array<engine::Sprite*, kBubbleCount> bathBubbles{};

    int tapState = kOff;
    int showerState = kOff;
    int waterFilled = 1;
    int inTub = 1;
    int selectedItem = kNothing;
    int shampooState = kOnShelf;
    int hairLathered = 0;
    int soapUsed = 0;
    int toysInTub = 0;
    int selectedToyTag = 0;
    int tasksDone = 0;
    int tapTaskDone = 0;
    int hairTaskDone = 0;
    int soapTaskDone = 0;
    int toyTaskDone = 0;

    static const app::StateTable<BathView2> kStates;

  private:
    void slideInShelf();
    void placeBubbles();
    // Counts a task once; the fourth schedules the celebration `delay` seconds later (and says
    // so).
    bool countTask(int& taskDone, float delay);
    void countSoapTask();
    void pressTapButton();
    void turnShowerValve();
    void turnShowerOff();
    void takeFromShelf(engine::Vec2 p);
    // A thing from the shelf or the standing character, or a toy in the water.
    bool holding() const;
    void moveHeldItem();
    void moveCharacter();
    void moveSoap();
    void moveToy();
    void moveTowel();
    void moveShampoo();
    void rubHead();
    void dragToyInTub();
    void addToyToWater();
    void putShampooOnShelf();
    void setAllBubbles(uint8_t opacity);

    engine::Grip grip;  // the finger that holds `selectedItem` or the toy `selectedToyTag`
};
