/*
 * Runs a washroom scene with three tasks: brushing the teeth, washing the hands and drinking from
 * a mug. A touch marks what was picked up, moves act on each marked thing, and the release puts
 * things back and clears the marks. The opacity of the foam sprites is the measure of progress,
 * raised by brush and soap and brought down by towel or tap. Each finished task is counted once,
 * and reaching the required number starts a timer for Next_View(). The drink and that final step
 * are timers, not actions, so that picking up another thing cannot cancel them.
 */
#include "levels/home/BrushAndBath.h"

#include <string>
#include <vector>

#include "app/CharacterArt.h"
#include "app/EntryAction.h"
#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/texture/TextureCache.h"
#include "levels/home/Opacity.h"

using engine::Vec2;
namespace act = engine::act;

const app::StateTable<BrushAndBath> BrushAndBath::kStates = {
    {"waterState", &BrushAndBath::waterState},
    {"brushActive", &BrushAndBath::brushActive},
    {"soapState", &BrushAndBath::soapState},
    {"mugHeld", &BrushAndBath::mugHeld},
    {"mugState", &BrushAndBath::mugState},
    {"towelState", &BrushAndBath::towelState},
    {"tasksDone", &BrushAndBath::tasksDone},
    {"brushTaskDone", &BrushAndBath::brushTaskDone},
    {"handsTaskDone", &BrushAndBath::handsTaskDone},
    {"mugTaskDone", &BrushAndBath::mugTaskDone},
    {"loopSoundArmed", &BrushAndBath::loopSoundArmed},
};

namespace {

using app::Art;
using enum app::Kind;
using S = app::Scale;
using B = BrushAndBath;

constexpr const char* kBody = "BrushView_body.png";
constexpr const char* kWashingBody = "BrushView_body_1.png";
constexpr const char* kWashingHands = "BrushView_washing-hand.png";
constexpr const char* kMugHand = "BrushView_hand.png";
constexpr const char* kMug3 = "Brush_Mug_3.png";
constexpr const char* kTiltedMug = "mug_roted.png";
constexpr const char* kBrushSound = "Tooth Brush.m4a";
constexpr const char* kSoapSound = "Shop_Brusshing.mp3";

constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kSoapPlace{810, 98};
constexpr Vec2 kMugPlace{936, 152};
constexpr Vec2 kTowelPlace{95, 115};
constexpr Vec2 kMugAtMouth{526, 380};
constexpr Vec2 kHandHoldingMug{512, 434};
// Where the brush goes when the touch ends: outside the window.
constexpr Vec2 kBrushAway{455454, 545454};
// The mouth, in design units: the mug drinks once its part 1 overlaps it.
constexpr engine::Rect kMouth{473, 364, 40, 40};
// Brushing counts only with the touch above this height.
constexpr float kBrushingFloor = 235;

// From 0 a foam reaches 254 after 127 moves under the brush. That is above 255 - 2 = 253, so the
// 128th move finishes the brushing.
constexpr int kFoamStep = 2;       // per move, on the teeth
constexpr int kLatherStep = 5;     // per move, on the hands under the soap
constexpr int kWipeStep = 5;       // per move, under the towel
// Two moves of soap bring a foam to 10, which is not enough; the third brings it to 15, and the
// tap then rinses.
constexpr int kRinseLimit = 10;    // the tap rinses only hands soaped above this
constexpr float kFoamFade = 0.5f;  // seconds
constexpr float kValveTurn = 0.4f;
constexpr float kDrinkDelay = 2;
constexpr float kCelebrationDelay = 2;
constexpr float kMouthFrame = 0.3f;
// At the mouth the mug drops to 1 and the hand to 2, so the hand is drawn over the mug it holds.
constexpr int kMugZ = 3, kMugAtMouthZ = 1, kHandsZ = 3, kHandsHoldingMugZ = 2;

constexpr const char* kBlink = "EyeAnimation";
constexpr const char* kCelebration = "Next_View";
// This key is also a piece of state: mugAtMouth() is true for as long as the timer is pending.
constexpr const char* kDrink = "Mug_Water_Drinking_Complete";

// The nodes in creation order; the face and eyes follow `Which_Character`.
app::Rows<B> nodeRows() {
    const app::StartState hidden{.visible = false};
    // The foams are present but transparent from the start, because their opacity counts the
    // progress and has to begin at 0.
    const app::StartState clear{.opacity = 0};
    // clang-format off
    return {
        {Sprite, &B::background,      "BrushView_Background.png",            kCentre,          S::Fit, 1},
        {Sprite, &B::door,            "BrushView_EntryGate.png",             {162, 355},       S::Fit, 1},
        {Sprite, &B::bodySprite,      kBody,                                 kCentre,          S::Fit, 1},
        {Sprite, &B::face,            app::artFile(Art::BrushFace, 1, "normal"), kCentre,      S::Fit, 1},
        {Sprite, &B::handsOverlay,    kWashingHands,                         kCentre,          S::Fit, 3, hidden},
        {Sprite, &B::eyes,            app::artFile(Art::BrushEyes, 1),       kCentre,          S::Fit, 3},
        {Sprite, &B::table,           "BrushView_Table.png",                 kCentre,          S::Fit, 3},
        {Sprite, &B::standBack,       "BrushStand_stand_2.png",              {263, 142},       S::Fit, 3},
        {Sprite, &B::brushInStand,    "BrushStand_brush_in_stand.png",       {236, 181},       S::Fit, 3},
        {Sprite, &B::toothpaste,      "BrushStand_thoothpast_in_stand.png",  {279, 168},       S::Fit, 3},
        {Sprite, &B::standFront,      "BrushStand_stand_1.png",              {263, 142},       S::Fit, 3},
        {Sprite, &B::brushingOverlay, "TEETH_REMOVE_EFFECT.png",             {510, 391},       S::Fit, 3, hidden},
        {Sprite, {&B::mouthFoam, 0},  "BrushView_BUBBLE1.png",               {487, 400},       S::Fit, 3, clear},
        {Sprite, {&B::mouthFoam, 1},  "BrushView_BUBBLE2.png",               {509, 398},       S::Fit, 3, clear},
        {Sprite, {&B::mouthFoam, 2},  "BrushView_BUBBLE2.png",               {533, 397},       S::Fit, 3, clear},
        {Sprite, &B::brushInHand,     "BrushStand_brush_1.png",              {610, 394},       S::Fit, 3, hidden},
        {Sprite, &B::towel,           "Brush_napkin.png",                    kTowelPlace,      S::Fit, 5},
        {Sprite, &B::basinPipe,       "Brush_Pipe_Washbesin.png",            {523, 110},       S::Fit, 3},
        {Sprite, &B::mainPipe,        "Brush_Pipe_Main.png",                 {605, 184},       S::Fit, 4},
        {Sprite, &B::valve,           "Bath_Shower_Valve.png",               {665, 138},       S::Fit, 4},
        {Sprite, &B::runningWater,    "Brush_Water_Animation1.png",          {517, 129},       S::Fit, 3, hidden, {.frames = {"Brush_Water_Animation%d.png", 1, 8, 0.05f, app::kForever}}},
        {Sprite, {&B::mugParts, 0},   "Brush_Mug_1.png",                     kMugPlace,        S::Fit, 3},
        {Sprite, {&B::mugParts, 1},   "Brush_Mug_2.png",                     kMugPlace,        S::Fit, 3},
        {Sprite, {&B::mugParts, 2},   kMug3,                                 kMugPlace,        S::Fit, 3},
        {Sprite, {&B::handFoam, 0},   "BrushView_BUBBLE3.png",               {478.12f, 114.38f}, S::Fit, 4, clear},
        {Sprite, {&B::handFoam, 1},   "BrushView_BUBBLE3.png",               {504.06f, 117.38f}, S::Fit, 4, clear},
        {Sprite, {&B::handFoam, 2},   "BrushView_BUBBLE3.png",               {527.08f, 116.41f}, S::Fit, 4, clear},
        {Sprite, {&B::handFoam, 3},   "BrushView_BUBBLE3.png",               {545.07f, 122.41f}, S::Fit, 4, clear},
        {Sprite, {&B::handFoam, 4},   "BrushView_BUBBLE3.png",               {565.99f, 112.35f}, S::Fit, 4, clear},
        {Sprite, {&B::handFoam, 5},   "BrushView_BUBBLE3.png",               {564.04f, 98.41f},  S::Fit, 4, clear},
        {Sprite, {&B::handFoam, 6},   "BrushView_BUBBLE3.png",               {535.99f, 88.44f},  S::Fit, 4, clear},
        {Sprite, {&B::handFoam, 7},   "BrushView_BUBBLE3.png",               {513.13f, 88.44f},  S::Fit, 4, clear},
        {Sprite, {&B::handFoam, 8},   "BrushView_BUBBLE3.png",               {491.09f, 88.44f},  S::Fit, 4, clear},
        {Sprite, &B::soapDish,        "Brush_soap_stand.png",                {810, 80},        S::Fit, 3},
        {Sprite, &B::soap,            "Brush_soap.png",                      kSoapPlace,       S::Fit, 4},
    };
    // clang-format on
}

}  // namespace

bool BrushAndBath::init() {
    if (!prologue()) return false;

    // The slides and the touch handlers use the sprite members that this fills, so it comes first.
    app::build(*this, nodeRows());
    slideInFurniture();
    addHomeButton();

    epilogue();
    schedule(kBlink, app::kBlinkInterval, [this](float dt) { EyeAnimation(dt); });
    return true;
}

// The stand and the towel come in from the left, the mug and the soap from the right, with start
// delays of 0.2 to 0.4 s. Parts that form one object get the same timing so that they arrive
// together.
void BrushAndBath::slideInFurniture() {
    for (engine::Sprite* part : {standBack, brushInStand, toothpaste, standFront})
        EntryAction(part, 1.0f, 0.2f, true);
    EntryAction(towel, 1.0f, 0.3f, true);
    for (engine::Sprite* part : mugParts) EntryAction(part, 1.0f, 0.3f, false);
    EntryAction(soapDish, 1.0f, 0.4f, false);
    EntryAction(soap, 1.0f, 0.4f, false);
}

void BrushAndBath::EntryAction(engine::Sprite* sprite, float duration, float delay, bool fromLeft) {
    app::slideIn(sprite, duration, delay, fromLeft, sx);
}

void BrushAndBath::EyeAnimation(float) { app::blinkEyes(eyes, Art::BrushEyes); }

// Hides the brushing overlay as well as changing the face, so every return to the normal face also
// ends the look of brushing.
void BrushAndBath::Normal_Expression() {
    brushingOverlay->setVisible(false);
    app::showExpression(face, Art::BrushFace, "normal");
}

void BrushAndBath::Brush_Expression() {
    brushingOverlay->setVisible(true);
    app::showExpression(face, Art::BrushFace, "brush");
}

// Derived from the pending timer rather than kept in a flag, so it turns false by itself once the
// drink is over.
bool BrushAndBath::mugAtMouth() const { return isScheduled(kDrink); }

// --- touches ------------------------------------------------------------------------------------

bool BrushAndBath::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    // The tests below are independent, not alternatives: a point inside two things picks up both.
    const Vec2 p = updateTouchPoint(touch);
    const bool atMouth = mugAtMouth();
    // Brush and soap are refused while the mug is at the mouth, since both would change the body
    // picture and the hands overlay that show the mug being held.
    if (inside(brushInStand, p) && !atMouth) {
        brushInStand->setVisible(false);
        bodySprite->setTexture(kBody);
        handsOverlay->setVisible(false);
        Normal_Expression();
        closeTap();
        brushActive = 1;
        // Taking the brush throws away lather that has not been rinsed or wiped off; the hands
        // have to be soaped again.
        setAllHandFoam(0);
    }
    if (inside(soap, p) && !atMouth) {
        soapState = 1;
        // Picked up while it still slides in: the finger has it now.
        soap->stopAllActions();
        putBrushBack();
        // Unfinished brushing is lost here, as the opacity of the foam is its only record.
        clearMouthFoam();
        // A celebration already due is a timer, not an action: it still comes.
        stopAllActions();
        face->stopAllActions();
        bodySprite->setTexture(kWashingBody);
        Normal_Expression();
        // Drinking leaves the overlay with the mug hand's picture and the lower z order, so
        // picture, visibility and z are all set again here.
        handsOverlay->setTexture(kWashingHands);
        handsOverlay->setVisible(true);
        handsOverlay->setLocalZOrder(kHandsZ);
        closeTap();
    }
    // Part 0 stands for the whole mug. Its parts share one position, so testing one is enough.
    if (inside(mugParts[0], p)) {
        mugHeld = 1;
        // Picked up while it still slides in: the finger has it now.
        for (engine::Sprite* part : mugParts) part->stopAllActions();
        putBrushBack();
        clearMouthFoam();
        soap->setPosition(design(kSoapPlace));
        face->stopAllActions();
        Normal_Expression();
        closeTap();
    }
    // Lather and running water are left as they are, since the towel is there to wipe that lather
    // off.
    if (inside(towel, p)) {
        towelState = 1;
        towel->stopAllActions();
        putBrushBack();
        clearMouthFoam();
        Normal_Expression();
    }
    return true;
}

// Runs each action whose mark is set. The mug needs two: it must be held and must not have been
// drunk from yet, so that a mug at the mouth does not follow the finger.
void BrushAndBath::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
    if (brushActive == 1 && touchPoint.y > kBrushingFloor * sy && !mugAtMouth()) brushTeeth();
    if (soapState == 1) latherHands();
    if (mugHeld == 1 && mugState == 1) carryMug();
    if (towelState == 1) wipeHands();
}

void BrushAndBath::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    textures().removeUnused();
    // The valve responds to the release, wherever the touch began. This comes before the brush and
    // soap marks are cleared below.
    if (inside(valve, p)) turnValve();

    soap->setPosition(design(kSoapPlace));
    // After the drink has begun mugState is 2, so lifting the finger leaves the mug at the mouth
    // until the timer returns it.
    if (mugState == 1) putMugBack();
    towel->setPosition(design(kTowelPlace));
    // Only what this touch held is let go: a release that held nothing leaves the numbers.
    if (towelState == 1) towelState = 2;
    if (mugHeld == 1) mugHeld = 2;

    brushInHand->setPosition(design(kBrushAway));
    putBrushBack();
    // The foam on the teeth does not survive the release, so the brushing has to be finished
    // within one touch.
    clearMouthFoam();
    Normal_Expression();

    // Reads the marks before they are cleared; the other way round a looping brush or soap sound
    // would play on after the release.
    if (brushActive == 1 || soapState == 1) stopAllEffects();
    brushActive = 0;
    if (soapState == 1) soapState = 2;
    loopSoundArmed = 1;
}

// --- what the touches do ------------------------------------------------------------------------

void BrushAndBath::brushTeeth() {
    Brush_Expression();
    brushInHand->setVisible(true);
    brushInHand->setPosition(touchPoint);
    // Each foam keeps its own count, and the first one to fill up finishes the brushing for all
    // three.
    for (engine::Sprite* foam : mouthFoam) {
        if (!overlap(foam, brushInHand)) {
            stopAllEffects();
            loopSoundArmed = 1;
            continue;
        }
        // The mark is lowered when the loop starts, so moves that stay on the foam do not start a
        // second loop on top of it.
        if (loopSoundArmed == 1) {
            playLoopedEffect(kBrushSound);
            loopSoundArmed = 0;
        }
        if (foam->opacity() <= 255 - kFoamStep) {
            home::raiseOpacity(foam, kFoamStep);
            continue;
        }
        // Brushed clean: the brush goes back and the foam fades.
        brushInHand->setVisible(false);
        brushInStand->setVisible(true);
        for (engine::Sprite* each : mouthFoam) each->runAction(act::fadeOut(kFoamFade));
        stopAllEffects();
        // Stops later moves from brushing. The loop may still go on to the remaining foams, but
        // countTask() ignores a second finish.
        brushActive = 0;
        brushingOverlay->runAction(act::fadeOut(kFoamFade));
        countTask(brushTaskDone);
    }
}

// Builds up lather only where the soap overlaps a foam. No task is counted here: the hands count
// as done when the tap rinses them or the towel wipes them.
void BrushAndBath::latherHands() {
    soap->setPosition(touchPoint);
    for (engine::Sprite* foam : handFoam) {
        if (!overlap(foam, soap)) {
            stopAllEffects();
            loopSoundArmed = 1;
            continue;
        }
        if (loopSoundArmed == 1) {
            playLoopedEffect(kSoapSound);
            loopSoundArmed = 0;
        }
        home::raiseOpacity(foam, kLatherStep);
    }
}

// Moves all parts of the mug with the finger until part 0 touches the mouth, then swaps to the
// drinking pose and leaves the rest to the timer.
void BrushAndBath::carryMug() {
    for (engine::Sprite* part : mugParts) part->setPosition(touchPoint);
    // kMouth is in design units while bounding boxes are in scaled ones, so it is converted before
    // the comparison. At scale 1 it spans x 473 to 513 and y 364 to 404.
    const engine::Rect mouth{kMouth.origin.x * sx, kMouth.origin.y * sy, kMouth.size.width * sx,
                             kMouth.size.height * sy};
    if (!mugParts[0]->boundingBox().intersectsRect(mouth)) return;

    setAllHandFoam(0);
    bodySprite->setTexture(kBody);
    // One tilted picture on part 2 stands for the whole mug, so the other two parts are hidden.
    mugParts[2]->setTexture(kTiltedMug);
    mugParts[0]->setVisible(false);
    mugParts[1]->setVisible(false);
    handsOverlay->setLocalZOrder(kHandsHoldingMugZ);
    for (engine::Sprite* part : mugParts) part->setLocalZOrder(kMugAtMouthZ);
    handsOverlay->setPosition(design(kHandHoldingMug));
    handsOverlay->setTexture(kMugHand);
    handsOverlay->setVisible(true);
    for (engine::Sprite* part : mugParts) part->setPosition(design(kMugAtMouth));
    stopAllActions();
    face->stopAllActions();
    // A timer rather than an action, so the soap's and the brush's stopping leaves it due.
    scheduleOnce(kDrink, kDrinkDelay, [this](float) { Mug_Water_Drinking_Complete(); });
    // Ends the dragging: onTouchesMoved() carries the mug and onTouchesEnded() puts it back only
    // while this is 1.
    mugState = 2;
}

void BrushAndBath::wipeHands() {
    towel->setPosition(touchPoint);
    for (engine::Sprite* foam : handFoam) {
        if (!overlap(foam, towel)) continue;
        // A foam at 15 goes to 10, 5 and 0 in three moves; the fourth finds it below 3 and counts
        // the task. One foam wiped this far is enough for the hands.
        if (foam->opacity() >= 3) {
            home::lowerOpacity(foam, kWipeStep);
        } else {
            foam->setOpacity(0);
            countTask(handsTaskDone);
        }
    }
}

// Closing and opening turn the valve by half a turn in opposite directions, so a close followed by
// an open brings it back to the same angle.
void BrushAndBath::turnValve() {
    if (waterState == kWaterRunning) {
        Normal_Expression();
        bodySprite->setTexture(kBody);
        handsOverlay->setVisible(false);
        runningWater->setVisible(false);
        waterState = kTapClosed;
        valve->runAction(act::rotateBy(kValveTurn, 180));
        return;
    }
    // Only the first foam is asked, and it decides for all nine. The rinse happens at the moment
    // of opening, so lather put on while the water runs would not be affected, but taking the soap
    // shuts the tap anyway.
    if (handFoam[0]->opacity() > kRinseLimit) {
        for (engine::Sprite* foam : handFoam) foam->runAction(act::fadeOut(kFoamFade));
        countTask(handsTaskDone);
    }
    runningWater->setVisible(true);
    waterState = kWaterRunning;
    valve->runAction(act::rotateBy(kValveTurn, -180));
}

// Undoes the pose set by carryMug(): z order, place, picture and overlay. By the time this runs
// the timer has fired, so the brush and the soap can be picked up again.
void BrushAndBath::Mug_Water_Drinking_Complete() {
    const app::Character& who = app::currentCharacter();
    engine::FrameAnimation mouth{{}, kMouthFrame, 1};
    // Six drinking frames and the normal face make seven frames of 0.3 s, 2.1 s in all. The normal
    // face comes last so that the animation does not end on an open drinking frame.
    for (int frame : {1, 2, 3, 1, 2, 3})
        mouth.files.push_back(app::artFile(Art::BrushMouth, who, frame));
    mouth.files.push_back(app::artFile(Art::BrushFace, who, 1, "normal"));
    face->runAction(act::animate(std::move(mouth)));

    for (engine::Sprite* part : mugParts) part->setLocalZOrder(kMugZ);
    putMugBack();
    mugParts[2]->setTexture(kMug3);
    // Part 1 is not shown again, so the mug returns to its place without it.
    mugParts[0]->setVisible(true);
    handsOverlay->setPosition(design(kCentre));
    handsOverlay->setVisible(false);

    countTask(mugTaskDone);
    Normal_Expression();
}

// The flag is passed by reference and makes repeats harmless. That matters for the hands, which
// both the tap and the towel can report, and for foams that finish in the same pass.
void BrushAndBath::countTask(int& taskDone) {
    if (taskDone == 1) return;
    taskDone = 1;
    ++tasksDone;
    // A timer rather than an action, so the actions the soap and the mug stop leave it due.
    if (tasksDone == kTasksForCelebration)
        scheduleOnce(kCelebration, kCelebrationDelay, [this](float) { Next_View(); });
}

// --- small steps --------------------------------------------------------------------------------

// Taking the brush, the soap or the mug shuts the water off; the valve stays as it is.
void BrushAndBath::closeTap() {
    runningWater->setVisible(false);
    waterState = kTapClosed;
}

void BrushAndBath::putBrushBack() {
    brushInHand->setVisible(false);
    brushInStand->setVisible(true);
}

// Sets the opacity at once, unlike the fade at the end of brushing, because the next brushing
// starts counting from this value.
void BrushAndBath::clearMouthFoam() {
    for (engine::Sprite* foam : mouthFoam) foam->setOpacity(0);
}

void BrushAndBath::putMugBack() {
    for (engine::Sprite* part : mugParts) part->setPosition(design(kMugPlace));
}

void BrushAndBath::setAllHandFoam(uint8_t opacity) {
    for (engine::Sprite* foam : handFoam) foam->setOpacity(opacity);
}
