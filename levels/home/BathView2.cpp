/*
 * Builds the bathroom from two lists of rows, then plays it through a set of small state numbers
 * that the touch handlers and timers share. A touch start works the tap, the shower and the
 * pouring, and chooses what is held; moves drag that thing and apply its effect; the touch end
 * puts things back and clears the choice. Lather is stored as the opacity of the bubbles, which
 * soap and rubbing raise and the towel and shower lower. Each finished job goes through
 * countTask(), and the fourth one schedules the celebration.
 */
#include "levels/home/BathView2.h"

#include <iterator>
#include <string>

#include "app/CharacterArt.h"
#include "app/EntryAction.h"
#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/texture/TextureCache.h"
#include "levels/home/Opacity.h"

using engine::Vec2;
namespace act = engine::act;

// The numbers do not share one convention. waterFilled and inTub start at 1 and become 2 when it
// has happened; the task flags go from 0 to 1. hairLathered and soapUsed start at 0, are 1 while
// that lather waits to be washed off, and become 2 when another item has cancelled it.
const app::StateTable<BathView2> BathView2::kStates = {
    {"tapState", &BathView2::tapState},         {"showerState", &BathView2::showerState},
    {"waterFilled", &BathView2::waterFilled},   {"inTub", &BathView2::inTub},
    {"selectedItem", &BathView2::selectedItem}, {"shampooState", &BathView2::shampooState},
    {"hairLathered", &BathView2::hairLathered}, {"soapUsed", &BathView2::soapUsed},
    {"toysInTub", &BathView2::toysInTub},       {"selectedToyTag", &BathView2::selectedToyTag},
    {"tasksDone", &BathView2::tasksDone},       {"tapTaskDone", &BathView2::tapTaskDone},
    {"hairTaskDone", &BathView2::hairTaskDone}, {"soapTaskDone", &BathView2::soapTaskDone},
    {"toyTaskDone", &BathView2::toyTaskDone},
};

namespace {

using app::Art;
using enum app::Kind;
using S = app::Scale;
using B = BathView2;

constexpr const char* kWaterSound = "Water_In_Tub.m4a";
constexpr const char* kShowerSound = "Shower_Sound.mp3";
constexpr const char* kSoapThumbImage = "Shop_Thumb.png";
constexpr const char* kEmptySoapStand = "empty-shop-stand.png";
// Also the last frame of the pouring animation, so the bottle ends on its normal picture.
constexpr const char* kBottleImage = "Main_Shampoo.png";

constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kTub{657, 269};
constexpr Vec2 kWater{692, 215};
constexpr Vec2 kStanding{173, 363};
constexpr Vec2 kTubFace{669, 373};
// Parking places, outside the window: where the held items start, where they go back, where
// the standing character goes once in the tub, where a toy dragged out of the water goes, and
// the bubbles that have no place over the character.
constexpr Vec2 kItemsAtStart{456456, 45646544};
constexpr Vec2 kItemsAway{545654, 64646};
constexpr Vec2 kStandingAway{4564654, 45646464};
constexpr Vec2 kToyAway{45687896, 8787867};
constexpr Vec2 kBubbleAway{456456448, 45645656};
// The bottle snaps to this place and waits there for a tap to pour.
constexpr Vec2 kBottleOverHead{745, 471};
// The head in the tub, rubbed for shampoo lather (design units).
constexpr engine::Rect kHead{635, 415, 100, 100};
// The water a toy may be dropped into: an open rectangle (design units).
constexpr float kWaterLeft = 465, kWaterRight = 916, kWaterBottom = 247, kWaterTop = 327;

constexpr float kTurn = 0.6f;  // tap button and shower valve, seconds
constexpr float kWaterRise = 2;
constexpr float kWaterStartDelay = 0.1f;
constexpr float kWaterDrop = 5;  // design units
constexpr float kPourFrame = 0.09f;
constexpr float kPourSeconds = 1;
constexpr float kBubbleTick = 0.1f;
// From 0 to full opacity is 255 / 5 = 51 steps. The fading code sets a bubble to 0 once it is
// below 6, so a step of 5 is never taken from less than 6.
constexpr int kBubbleStep = 5;
constexpr float kToyRock = 0.5f;
constexpr float kToyAngle = 20;
constexpr float kToyScale = 0.7f;
constexpr int kToyZ = 2, kCharacterDraggedZ = 3;
// How long after a touch ends the face turns normal again.
constexpr float kNormalAfterSoapOrShampoo = 0.5f, kNormalAfterOthers = 5;
// Seconds from the last task to the celebration, by task.
constexpr int kTasks = 4;
// The delay belongs to whichever task comes last: a toy as the fourth task gives 2 seconds, the
// soap 5.
constexpr float kAfterTap = 4, kAfterHair = 4, kAfterSoap = 5, kAfterToy = 2;

constexpr const char* kStandBlink = "On_Standup_EyeAnimation";
constexpr const char* kTubBlink = "On_BathTub_EyeAnimation";
constexpr const char* kBubbleTimer = "Bubble_Opacity_Down";
constexpr const char* kCelebration = "Next_View";

// The nodes in creation order up to the bubbles; the character's files follow
// `Which_Character`.
app::Rows<B> nodeRows() {
    const app::StartState hidden{.visible = false};
    // Anchored at the bottom edge with a height of 0, the water grows upwards from y 215 when
    // Start_Water_Animation() scales it.
    const app::StartState risingWater{.anchor = {0.5f, 0}, .times = {1, 0}};
    // The front water is drawn over the character's body in the tub, so it is made slightly
    // see-through, 200 of 255.
    const app::StartState risingWaterFront{.opacity = 200, .anchor = {0.5f, 0}, .times = {1, 0}};
    const app::StartState hiddenSpray{.visible = false, .times = {0.5f, 0.5f}};
    const app::StartState hiddenBlob{.visible = false, .times = {0.5f, 0.5f}};
    // clang-format off
    return {
        {Sprite,   &B::background,    "BathView_Background.png",                    kCentre,          S::Fit,  0},
        {Sprite,   &B::tubBack,       "Tub_BackPart.png",                           kTub,             S::Fit,  0},
        {Sprite,   &B::waterBack,     "Tub_Water_Part1.png",                        kWater,           S::Fit,  0, risingWater},
        {Sprite,   &B::waterFront,    "Tub_Water_Part4.png",                        kWater,           S::Fit,  2, risingWaterFront},
        {Sprite,   &B::tubFront,      "Tub_FrontPart.png",                          kTub,             S::Fit,  2},
        {Sprite,   &B::tubFrontCopy,  "Tub_FrontPart.png",                          kTub,             S::Fit,  3},
        {Sprite,   &B::standingBody,  app::artFile(Art::StandBody),                 kStanding,        S::Fit,  0},
        {Sprite,   &B::standingFace,  app::artFile(Art::StandFace),                 kStanding,        S::Fit,  0},
        {Sprite,   &B::standingEyes,  app::artFile(Art::StandEyes, 1),              kStanding,        S::Fit,  0},
        {Sprite,   &B::tubBody,       app::artFile(Art::TubBody),                   {672, 276},       S::Fit,  0, hidden},
        {Sprite,   &B::tubFace,       app::artFile(Art::TubFace, 1, "normal"),      kTubFace,         S::Fit,  0, hidden},
        {Sprite,   &B::tubEyes,       app::artFile(Art::TubEyes, 1),                kTubFace,         S::Fit,  0, hidden},
        {Sprite,   &B::shelf,         "BathView_Shelf.png",                         {512, 120},       S::Fit,  3},
        {Particle, &B::showerSpray,   "New_School_Shower.png",                      {700, 584},       S::Mean, 2, hiddenSpray, {.galaxy = 1000}},
        {Sprite,   &B::showerHead,    "Bath_Main_Shower.png",                       {700, 682},       S::Fit,  3},
        {Sprite,   &B::showerValve,   "Bath_Shower_Valve.png",                      {650, 650},       S::Fit,  3},
        {Sprite,   &B::tapPart1,      "Nal_Part1.png",                              {912, 345},       S::Fit,  0},
        {Sprite,   &B::tapPart2,      "Nal_Part2.png",                              {912, 345},       S::Fit,  0},
        {Sprite,   &B::tapDrip,       "Nal_DropWater1.png",                         {859, 288},       S::Fit,  0, hidden, {.frames = {"Nal_DropWater%d.png", 1, 2, 0.04f, app::kForever}}},
        {Sprite,   &B::tapButton,     "Nal_Button.png",                             {948, 353},       S::Fit,  0},
        {Sprite,   &B::soapThumb,     kSoapThumbImage,                              {133, 170},       S::Fit,  5},
        {Sprite,   &B::soap,          "Main_Shop.png",                              kItemsAtStart,    S::Fit,  5, hidden},
        {Sprite,   &B::toyThumb,      "Toy_Thumb.png",                              {402, 159},       S::Fit,  5},
        {Sprite,   &B::toy,           "Main_Toy1.png",                              kItemsAtStart,    S::Fit,  5, hidden},
        {Sprite,   &B::towelThumb,    "Towel_Thumb.png",                            {670, 144},       S::Fit,  5},
        {Sprite,   &B::towel,         "Brush_napkin.png",                           kItemsAtStart,    S::Fit,  5, hidden},
        {Sprite,   &B::shampooThumb,  "Shampoo_Thumb.png",                          {913, 199},       S::Fit,  5},
        {Sprite,   &B::shampooBottle, kBottleImage,                                 kItemsAtStart,    S::Fit,  5, hidden},
        {Sprite,   &B::shampooBlob,   "Shampoo_Animation12.png",                    {710, 445},       S::Mean, 4, hiddenBlob},
    };
    // clang-format on
}

// The bubbles over the character in the tub, in creation order; the other twelve stay parked.
// clang-format off
constexpr Vec2 kBubblePlaces[] = {
    {675.75f, 419.83f}, {694.72f, 398.92f}, {710.61f, 385.95f}, {703.64f, 423.88f},
    {648.84f, 408.89f}, {634.73f, 379.95f}, {641.86f, 357.98f}, {679.8f, 385.95f},
    {699.74f, 365.92f}, {700.72f, 345.01f}, {664.72f, 348.98f}, {664.72f, 381.89f},
    {647.86f, 318.01f}, {627.76f, 303.1f},  {619.82f, 283.08f}, {657.75f, 278.13f},
    {691.8f, 287.05f},  {702.66f, 287.05f}, {720.66f, 275.13f}, {713.69f, 310.07f},
    {661.81f, 318.01f}, {694.72f, 327.98f}, {668.78f, 301.07f}, {622.9f, 419.83f},
    {716.61f, 381.89f}, {714.66f, 357.01f}, {713.69f, 415.86f}, {640.73f, 429.8f},
    {621.76f, 389.92f}, {629.87f, 345.98f}, {624.84f, 327.98f}, {752.6f, 275.13f},
    {709.8f, 247.16f},  {617.87f, 264.11f}, {584.96f, 268.16f}, {666.83f, 248.14f},
    {684.83f, 260.13f},
};
// clang-format on
static_assert(std::size(kBubblePlaces) <= BathView2::kBubbleCount);

// All bubbles start parked and transparent; placeBubbles() then moves the first 37 of the 49.
// Parked ones overlap nothing on the screen, but the loops over bathBubbles still visit them.
app::Rows<B> bubbleRows() {
    app::Rows<B> rows;
    for (size_t i = 0; i < BathView2::kBubbleCount; ++i)
        rows.push_back({Sprite,
                        {&B::bathBubbles, i},
                        "BrushView_BUBBLE2.png",
                        kBubbleAway,
                        S::Fit,
                        2,
                        {.opacity = 0}});
    return rows;
}

}  // namespace

bool BathView2::init() {
    if (!prologue()) return false;

    app::build(*this, nodeRows());
    // The shower code works through this shared pointer, so it must be set after the build that
    // creates the spray and before any touch arrives.
    Shower_Water = showerSpray;
    app::build(*this, bubbleRows());
    // Needs the bubbles from the build just above; before it the array holds null pointers.
    placeBubbles();
    slideInShelf();
    addHomeButton();
    schedule(kStandBlink, app::kBlinkInterval, [this](float dt) { On_Standup_EyeAnimation(dt); });

    epilogue();
    return true;
}

// If another bath has already stored its own spray in Shower_Water, the comparison fails and that
// pointer is kept.
BathView2::~BathView2() {
    // The shared pointer must not outlive the spray it points to (compared, never followed).
    if (Shower_Water == showerSpray) Shower_Water = nullptr;
}

void BathView2::placeBubbles() {
    // The static_assert beside the table keeps this index within bathBubbles when places are
    // added.
    for (size_t i = 0; i < std::size(kBubblePlaces); ++i)
        bathBubbles[i]->setPosition(design(kBubblePlaces[i]));
}

void BathView2::slideInShelf() {
    EntryAction(shampooThumb, 1.0f, 0.3f, false);
    EntryAction(towelThumb, 1.0f, 0.6f, false);
    EntryAction(soapThumb, 1.0f, 0.6f, true);
    EntryAction(toyThumb, 1.0f, 0.3f, true);
    // The shower head and its valve share delay, duration and side so that they arrive as one
    // piece.
    EntryAction(showerHead, 1.0f, 0.5f, false);
    EntryAction(showerValve, 1.0f, 0.5f, false);
}

void BathView2::EntryAction(engine::Sprite* sprite, float duration, float delay, bool fromLeft) {
    app::slideIn(sprite, duration, delay, fromLeft, sx);
}

void BathView2::On_Standup_EyeAnimation(float) { app::blinkEyes(standingEyes, Art::StandEyes); }
void BathView2::On_BathTub_EyeAnimation(float) { app::blinkEyes(tubEyes, Art::TubEyes); }

void BathView2::Normal_Expression() { app::showExpression(tubFace, Art::TubFace, "normal"); }
void BathView2::Happy_Expression() { app::showExpression(tubFace, Art::TubFace, "happy"); }
void BathView2::Happy_Expression2() { app::showExpression(tubFace, Art::TubFace, "happy_2"); }
void BathView2::Sad_Expression() { app::showExpression(tubFace, Art::TubFace, "sad"); }
void BathView2::Shocking_Expression() { app::showExpression(tubFace, Art::TubFace, "shock"); }

engine::Sprite* BathView2::toyInTub(int tag) const {
    // Null both when no child has the tag and when the child is not a sprite, so callers test the
    // result.
    return dynamic_cast<engine::Sprite*>(childByTag(tag));
}

// --- touches ------------------------------------------------------------------------------------

bool BathView2::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    // While another finger holds a thing this one is free: it turns the tap and the shower and
    // pours, but picks nothing up.
    const bool mayTake = grip.allows(touch);
    // The order counts: turning the shower puts the shampoo back on the shelf, so a touch that
    // does so no longer meets the pouring condition below.
    if (inside(tapButton, p)) pressTapButton();
    if (inside(showerValve, p)) turnShowerValve();
    if (mayTake) takeFromShelf(p);
    if (shampooState == kOverHead && inside(shampooBottle, p)) {
        // Eleven frames and the bottle picture at 0.09 s each: the bottle picture returns at 0.99
        // s, just before Shampoo_COmplete() takes the bottle away at 1 s.
        engine::FrameAnimation pour{{}, kPourFrame, 1};
        for (int frame = 1; frame <= 11; ++frame)
            pour.files.push_back("Shampoo_Animation" + std::to_string(frame) + ".png");
        pour.files.push_back(kBottleImage);
        shampooBottle->runAction(act::animate(std::move(pour)));
        background->runAction(
            act::sequence({act::delay(kPourSeconds), act::call([this] { Shampoo_COmplete(); })}));
        // Leaving kOverHead at once keeps a second tap on the bottle from starting another pour.
        shampooState = kPouring;
    }
    if (!mayTake) return true;
    // Toys overlap as they were added: the last hit, the newest, is taken.
    for (int tag = kFirstToyTag; tag < kFirstToyTag + toysInTub; ++tag)
        if (engine::Sprite* inWater = toyInTub(tag); inWater && inside(inWater, p))
            selectedToyTag = tag;
    // Called after both the shelf and the floating toys have been tried, since either can fill
    // this finger's hand.
    grip.settle(touch, holding());
    return true;
}

void BathView2::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
    // Any finger rubs the head; only the holding one moves what it holds.
    const bool holder = grip.isHeldBy(touch);
    if (holder) moveHeldItem();
    // This needs shampoo on the hair, which Shampoo_COmplete() sets; the touch must be on the
    // face, though rubHead() then works on a fixed area and not on the finger's exact place.
    if (shampooState == kOnHair && inside(tubFace, touchPoint)) rubHead();
    if (!holder) return;
    if (selectedToyTag != 0) dragToyInTub();
    // dragToyInTub() may just have let the toy go; the grip is then free for another finger before
    // this one lifts.
    grip.settle(touch, holding());
}

void BathView2::moveHeldItem() {
    if (selectedItem == kCharacter) moveCharacter();
    switch (selectedItem) {
        case kSoap:
            moveSoap();
            break;
        case kToy:
            moveToy();
            break;
        case kTowel:
            moveTowel();
            break;
        case kShampoo:
            // Once moveShampoo() has snapped the bottle over the head the state is no longer
            // kOnShelf, so the bottle stops following the finger that is still down.
            if (shampooState == kOnShelf) moveShampoo();
            break;
        default:
            break;
    }
}

void BathView2::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    textures().removeUnused();
    // What another finger holds stays in its hand.
    if (!grip.allows(touch)) return;
    grip.release();
    // The character was let go without reaching the tub, so its three parts return to the standing
    // place together.
    if (inTub == 1)
        for (engine::Sprite* part : {standingBody, standingFace, standingEyes})
            part->setPosition(design(kStanding));
    // The edges themselves do not count. In design units a drop at (690, 300) is in the water,
    // while (690, 340) is above it.
    const bool inWater = p.x > kWaterLeft * sx && p.x < kWaterRight * sx &&
                         p.y > kWaterBottom * sy && p.y < kWaterTop * sy;
    // A toy stays only if the character is in the tub and the water has been started. This must
    // run before selectedItem is cleared below.
    if (inTub == 2 && selectedItem == kToy && waterFilled == 2 && inWater) addToyToWater();

    for (engine::Sprite* item : {soap, toy, towel}) item->setPosition(design(kItemsAway));
    // A bottle waiting over the head, or being poured, must survive the lifted finger, so only one
    // that is still on its way goes back.
    if (shampooState == kOnShelf) putShampooOnShelf();
    // Dragging the soap swaps its thumb for an empty stand instead of hiding it, so the picture
    // has to be restored as well.
    soapThumb->setTexture(kSoapThumbImage);
    for (engine::Sprite* thumb : {soapThumb, toyThumb, towelThumb}) thumb->setVisible(true);

    if (inTub == 2) {
        // Only soap and shampoo give the short wait of 0.5 s; a touch that held nothing also gives
        // 5 s.
        const float wait = selectedItem == kShampoo || selectedItem == kSoap
                               ? kNormalAfterSoapOrShampoo
                               : kNormalAfterOthers;
        // The hidden standing body serves as the timer here. Stopping its old actions lets the
        // latest touch decide when the face changes, rather than an earlier wait that is still
        // running.
        standingBody->stopAllActions();
        standingBody->runAction(
            act::sequence({act::delay(wait), act::call([this] { Normal_Expression(); })}));
    }
    // Cleared last, because the toy drop and the choice of wait above read it.
    selectedItem = kNothing;
    selectedToyTag = 0;
}

bool BathView2::holding() const { return selectedItem != kNothing || selectedToyTag != 0; }

// --- touch began --------------------------------------------------------------------------------

void BathView2::pressTapButton() {
    // Both turns start from 0, opening to -180 and closing to 180, so the angle does not build up
    // over many presses.
    tapButton->setRotation(0);
    if (tapState == kOff) {
        tapDrip->setVisible(true);
        tapButton->runAction(act::rotateBy(kTurn, -180));
        tapState = kOn;
        // Later openings run this too, but Start_Water_Animation() returns at once when the water
        // has already risen.
        tapDrip->runAction(act::sequence(
            {act::delay(kWaterStartDelay), act::call([this] { Start_Water_Animation(); })}));
        Happy_Expression();
        countTask(tapTaskDone, kAfterTap);
        playLoopedEffect(kWaterSound);
        return;
    }
    // This silences every effect, the shower's loop included, so that loop is started again if the
    // shower still runs. turnShowerOff() does the same for the tap.
    stopAllEffects();
    if (showerState == kOn) playLoopedEffect(kShowerSound);
    tapButton->runAction(act::rotateBy(kTurn, 180));
    tapDrip->setVisible(false);
    tapState = kOff;
}

void BathView2::turnShowerValve() {
    if (showerState == kOn) {
        turnShowerOff();
    } else {
        Shower_Water->setVisible(true);
        showerValve->setRotation(0);
        showerValve->runAction(act::rotateBy(kTurn, -180));
        showerState = kOn;
        shampooBlob->setVisible(false);
        Happy_Expression();
        // One visible bubble is enough to start the timer, which then thins all of them. The limit
        // is the one Bubble_Opacity_Down() uses: above 5.
        for (engine::Sprite* bubble : bathBubbles) {
            if (bubble->opacity() > 5) {
                schedule(kBubbleTimer, kBubbleTick, [this](float dt) { Bubble_Opacity_Down(dt); });
                break;
            }
        }
        playLoopedEffect(kShowerSound);
        // Rinsing shampoo lather counts as soon as the water starts, without waiting for the
        // bubbles to fade.
        if (hairLathered == 1) {
            shampooBlob->setOpacity(0);
            countTask(hairTaskDone, kAfterHair);
        }
    }
    // Done for on and off alike. It also ends kOnHair, so rubbing makes no more lather until
    // shampoo is poured again.
    putShampooOnShelf();
}

void BathView2::turnShowerOff() {
    showerValve->setRotation(0);
    showerValve->runAction(act::rotateBy(kTurn, 180));
    Shower_Water->setVisible(false);
    showerState = kOff;
    // Without the timer the bubbles keep the opacity they have reached, so a shower stopped early
    // leaves part of the lather.
    unschedule(kBubbleTimer);
    stopAllEffects();
    if (tapState == kOn) playLoopedEffect(kWaterSound);
}

// The first shelf item hit is taken; the character only when no item is.
void BathView2::takeFromShelf(Vec2 p) {
    if (inside(soapThumb, p)) {
        selectedItem = kSoap;
        putShampooOnShelf();
        shampooBlob->setOpacity(0);
        // Soap and shampoo begin with no lather on the body. The toy and towel branches leave the
        // bubbles alone, and the towel needs them to wipe off.
        setAllBubbles(0);
    } else if (inside(toyThumb, p)) {
        selectedItem = kToy;
        // The lowest random bit chooses between the two pictures, and addToyToWater() copies the
        // one chosen here.
        toy->setTexture(engine::random32() & 1 ? "Main_Toy2.png" : "Main_Toy1.png");
        putShampooOnShelf();
        shampooBlob->setOpacity(0);
    } else if (inside(towelThumb, p)) {
        selectedItem = kTowel;
        putShampooOnShelf();
        shampooBlob->setOpacity(0);
    } else if (inside(shampooThumb, p)) {
        selectedItem = kShampoo;
        // moveHeldItem() moves the bottle only in this state, so taking it again also restarts a
        // treatment that was at a later stage.
        shampooState = kOnShelf;
        setAllBubbles(0);
    } else if (inside(standingBody, p)) {
        selectedItem = kCharacter;
    }
}

// --- touch moved --------------------------------------------------------------------------------

void BathView2::moveCharacter() {
    for (engine::Sprite* part : {standingBody, standingEyes, standingFace}) {
        // Raised from 0 to 3 so that the dragged character passes in front of the water at z 2.
        part->setLocalZOrder(kCharacterDraggedZ);
        part->setPosition(touchPoint);
    }
    // The body in the tub is still hidden here but already has its position, which makes it the
    // target of the drag.
    if (!overlap(standingBody, tubBody)) return;
    for (engine::Sprite* part : {standingBody, standingFace, standingEyes}) {
        part->setPosition(design(kStandingAway));
        part->setVisible(false);
    }
    for (engine::Sprite* part : {tubBody, tubFace, tubEyes}) part->setVisible(true);
    schedule(kTubBlink, app::kBlinkInterval, [this](float dt) { On_BathTub_EyeAnimation(dt); });
    // From now on soap and shampoo work on the face and toys can be dropped into the water.
    inTub = 2;
}

void BathView2::moveSoap() {
    // The shower goes off first; its timer would otherwise thin the lather while the soap builds
    // it.
    if (showerState == kOn) turnShowerOff();
    // Cancels shampoo lather that was not rinsed, so washing off what follows does not count as
    // the hair task.
    hairLathered = 2;
    soapThumb->setTexture(kEmptySoapStand);
    soap->setVisible(true);
    soap->setPosition(touchPoint);
    if (inTub != 2 || !overlap(soap, tubFace)) return;
    for (engine::Sprite* bubble : bathBubbles) {
        // Full bubbles are skipped, so soapUsed becomes 1 only when the soap has really added
        // lather.
        if (!overlap(bubble, soap) || bubble->opacity() == 255) continue;
        home::raiseOpacity(bubble, kBubbleStep);
        soapUsed = 1;
    }
}

void BathView2::moveToy() {
    // Picking up a toy drops both pending washes: neither the soap nor the hair task can count
    // until fresh lather is made.
    soapUsed = 2;
    hairLathered = 2;
    toyThumb->setVisible(false);
    toy->setVisible(true);
    toy->setPosition(touchPoint);
    if (showerState == kOn) turnShowerOff();
}

void BathView2::moveTowel() {
    if (showerState == kOn) turnShowerOff();
    towelThumb->setVisible(false);
    towel->setVisible(true);
    towel->setPosition(touchPoint);
    for (engine::Sprite* bubble : bathBubbles) {
        if (!overlap(bubble, towel)) continue;
        // Each move of the towel takes one step from the bubbles under it. One bubble wiped below
        // 6 is enough to finish the task; the others may still show.
        if (bubble->opacity() >= 6) {
            home::lowerOpacity(bubble, kBubbleStep);
            continue;
        }
        bubble->setOpacity(0);
        if (hairLathered == 1) {
            shampooBlob->setOpacity(0);
            countTask(hairTaskDone, kAfterHair);
        }
        if (soapUsed == 1) countSoapTask();
    }
}

void BathView2::moveShampoo() {
    if (showerState == kOn) turnShowerOff();
    shampooThumb->setVisible(false);
    shampooBottle->setVisible(true);
    shampooBottle->setPosition(touchPoint);
    // Contact with the face counts only in the tub. The snap to a fixed place makes the pouring
    // line up with the head wherever the bottle touched.
    if (overlap(shampooBottle, tubFace) && inTub == 2) {
        shampooBottle->setPosition(design(kBottleOverHead));
        shampooState = kOverHead;
    }
}

void BathView2::rubHead() {
    // The area is scaled by hand because kHead is in design units and bounding boxes are in screen
    // units.
    const engine::Rect head{kHead.origin.x * sx, kHead.origin.y * sy, kHead.size.width * sx,
                            kHead.size.height * sy};
    for (engine::Sprite* bubble : bathBubbles) {
        if (!bubble->boundingBox().intersectsRect(head)) continue;
        if (bubble->opacity() != 255) {
            home::raiseOpacity(bubble, kBubbleStep);
            // soapUsed and hairLathered are not both 1: where one becomes 1 the other has been set
            // to 2, so a rinse counts for one task.
            soapUsed = 2;
            hairLathered = 1;
        }
        // This runs once per bubble on the head, full ones included, so the blob fades faster than
        // the lather grows: with five such bubbles it loses five steps in one move.
        if (shampooBlob->opacity() >= 6)
            home::lowerOpacity(shampooBlob, kBubbleStep);
        else
            shampooBlob->setOpacity(0);
    }
}

// A toy is dragged while it still overlaps the water, and put out of sight once it does not.
void BathView2::dragToyInTub() {
    engine::Sprite* dragged = toyInTub(selectedToyTag);
    // The test uses the toy's place from before this move, so a toy pulled out is drawn outside
    // once and parked on the next move.
    if (dragged && overlap(dragged, waterBack)) {
        dragged->setPosition(touchPoint);
        return;
    }
    // The parked toy remains a child with its tag, and toysInTub is not lowered, so tags of later
    // toys stay unique.
    if (dragged) dragged->setPosition(design(kToyAway));
    selectedToyTag = 0;
}

// --- touch ended --------------------------------------------------------------------------------

void BathView2::addToyToWater() {
    auto* added = engine::Sprite::create(toy->imageName());
    added->setPosition(touchPoint);
    added->setScale(kToyScale * meanScale());
    // The count before the increment gives the tag: the first toy gets 10000, the third 10002.
    // onTouchesBegan() scans exactly this range, so the two must stay in step.
    added->setTag(kFirstToyTag + toysInTub);
    addChild(added, kToyZ);
    added->runAction(act::repeatForever(
        act::sequence({act::rotateTo(kToyRock, -kToyAngle), act::rotateTo(kToyRock, kToyAngle)})));
    ++toysInTub;
    countTask(toyTaskDone, kAfterToy);
}

// --- timed steps --------------------------------------------------------------------------------

void BathView2::Start_Water_Animation() {
    // The water rises once; closing the tap neither lowers it nor allows a second rise.
    if (waterFilled != 1) return;
    for (engine::Sprite* water : {waterBack, waterFront}) {
        water->stopAllActions();
        water->runAction(act::scaleTo(kWaterRise, sx, sy));
    }
    waterFilled = 2;
    waterBack->setPosition(waterBack->position().x, waterBack->position().y - kWaterDrop * sy);
    // Taken from the back water after it was lowered: 215 - 5 = 210 for the back, 210 + 5 = 215
    // for the front. Swapping the two lines would put the front at 220.
    waterFront->setPosition(waterFront->position().x, waterBack->position().y + kWaterDrop * sy);
}

void BathView2::Shampoo_COmplete() {
    shampooBottle->setPosition(design(kItemsAway));
    shampooThumb->setVisible(true);
    shampooState = kOnHair;
    shampooBlob->setVisible(true);
    // Taking an item or rubbing may have faded the blob, so a new pour has to restore its full
    // opacity.
    shampooBlob->setOpacity(255);
}

void BathView2::Bubble_Opacity_Down(float) {
    for (engine::Sprite* bubble : bathBubbles) {
        if (bubble->opacity() >= 6) {
            home::lowerOpacity(bubble, kBubbleStep);
            continue;
        }
        bubble->setOpacity(0);
        // The first bubble found below 6 completes the soap task, and further calls change nothing
        // because countTask() ignores a finished task.
        if (soapUsed == 1) countSoapTask();
    }
}

// --- tasks --------------------------------------------------------------------------------------

bool BathView2::countTask(int& taskDone, float delay) {
    // The caller's own flag is passed by reference, so repeating a job neither raises the total
    // nor schedules the celebration again.
    if (taskDone == 1) return false;
    taskDone = 1;
    ++tasksDone;
    // True is returned for the fourth task alone; countSoapTask() relies on this to stop the
    // bubble timer only at the end of the level.
    if (tasksDone != kTasks) return false;
    scheduleOnce(kCelebration, delay, [this](float) { Next_View(); });
    return true;
}

// The rinse that completes the level also ends the thinning of the lather.
void BathView2::countSoapTask() {
    if (countTask(soapTaskDone, kAfterSoap)) unschedule(kBubbleTimer);
}

// --- small steps --------------------------------------------------------------------------------

void BathView2::putShampooOnShelf() {
    // Works from any shampoo stage and changes nothing if the bottle is already away, so callers
    // need not check the state first.
    shampooBottle->setPosition(design(kItemsAway));
    shampooThumb->setVisible(true);
    shampooState = kOnShelf;
}

void BathView2::setAllBubbles(uint8_t opacity) {
    for (engine::Sprite* bubble : bathBubbles) bubble->setOpacity(opacity);
}
