/*
 * Runs a breakfast scene in which a finger pours milk from a carton, brings the filled mug to the
 * mouth, spreads jam with a spoon and feeds the bread. A touch picks up the spoon; each move then
 * tries the pour, drink, eat and spread steps in a fixed order, and the integer states decide
 * which may act. Reaching a target changes the state at once and starts an animation, and for the
 * pours and the drink a delayed callback tidies up afterwards. A grip shared by the touch handlers
 * keeps a second finger out, and finishing both the drink and the bread leads to Next_View().
 */
#include "levels/home/BreakFast_View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/CharacterArt.h"
#include "app/Layout.h"
#include "engine/actions/Actions.h"

using engine::Vec2;
namespace act = engine::act;
using B = BreakFast_View;

// clang-format off
const app::StateTable<B> B::kStates = {
    {"cartonState",   &B::cartonState},
    {"mugState",      &B::mugState},
    {"bowlState",     &B::bowlState},
    {"breadState",    &B::breadState},
    {"jamType",       &B::jamType},
    {"spoonHeld",     &B::spoonHeld},
    {"spoonUsable",   &B::spoonUsable},
    {"draggedFood",   &B::draggedFood},
    {"tasksDone",     &B::tasksDone},
    {"drinkTaskDone", &B::drinkTaskDone},
    {"eatTaskDone",   &B::eatTaskDone},
};
// clang-format on

namespace {

using app::Art;
using enum app::Kind;
using S = app::Scale;

// Sprites with this image start hidden and are used only for their boxes: as drop targets, and as
// probes for the mug's rim and the spoon's tip.
constexpr const char* kMarker = "red_dot.png";
constexpr const char* kWall = "Touch_Boundry.png";
constexpr const char* kMugBackImage = "Breakfast_mug_part_1.png";
constexpr const char* kMugAtMouthImage = "mug_part_2---Copy.png";
constexpr const char* kBlink = "Eye_Animation";

constexpr Vec2 kCharacter{484, 339};
constexpr Vec2 kCarton{95, 339};
constexpr Vec2 kMugPlace{293, 295};
constexpr Vec2 kMilkInMug{302, 346};
constexpr Vec2 kBreadPlace{548, 240};
constexpr Vec2 kSpoon{661, 195};
// The spoon's position is a point 80% along its width, so most of the picture lies to the left of
// the finger.
constexpr Vec2 kSpoonAnchor{0.8f, 0.5f};
// Markers far outside the window until a drag brings them along.
constexpr Vec2 kRimParked{456456, 4564564480.0f};
constexpr Vec2 kTipParked{456456, 456456};

// A lifted thing at 6 stands above the bowl, plate and bread at 5. For the carton the value
// doubles as a flag: holding() reads it to tell whether the carton is in hand.
constexpr int kCartonZ = 4, kLiftedZ = 6, kMugRestZ = 1;
constexpr float kPourSeconds = 2;
// Four frames of 0.5 s fill the 2 s of kPourSeconds, so the mug or bowl reaches its last picture
// as the stream stops.
constexpr float kPourFrameDelay = 0.5f;
constexpr float kDrinkSeconds = 2;

// Where the carton tips over each target while it pours.
constexpr Vec2 kPouringOverMug{180, 430};
constexpr Vec2 kPouringOverBowl{73, 333};
constexpr float kPouringTilt = 45;

// The rim and the milk ride on the mug, offset from its centre.
constexpr Vec2 kMilkOffset{9, 51};
// The milk offset agrees with the resting places: mug (293, 295) plus (9, 51) gives (302, 346),
// which is kMilkInMug. A change to one of the three needs the others changed too.
constexpr Vec2 kRimOffset{9, 56};
// The mouth, for the mug's rim: a 10 x 10 rectangle.
constexpr Vec2 kMouthOrigin{465, 407};
constexpr float kMouthSide = 10;
constexpr Vec2 kMugAtMouth{475, 385};
// Again the mug's place plus the milk offset: (475, 385) + (9, 51) = (484, 436).
constexpr Vec2 kMilkAtMouth{484, 436};

// Eating: the bread stands at the mouth, steps down every second and shrinks away over 10 s.
constexpr Vec2 kBreadAtMouth{500, 368};
// The last step moves x from 500 to 501. breadAtMouth() compares x with 500, so it turns false
// after the fourth step, about 4 s in, and the mug can be lifted again.
constexpr Vec2 kBiteSteps[] = {{500, 388}, {500, 408}, {500, 428}, {501, 448}};
constexpr float kBiteStepGap = 1;
constexpr float kBiteFrameDelay = 1;
constexpr float kShrinkSeconds = 10;
constexpr int kFaceFrames = 10;
// Ten faces of 0.5 s make 5 s of chewing, which ends before the 6 s of kEatCelebration.
constexpr float kFaceFrameDelay = 0.5f;

// The spoon moves only above this line, with its tip this far below it.
constexpr float kSpoonFloor = 240;
// With the finger at y 272 the tip is at 202, the height of the honey target; the strawberry
// target at 226 needs y 296. Both lie above the floor of 240, so both jars can be reached.
constexpr float kTipDrop = 70;
// Where each jar wall stops the spoon (x, design units): walls 1 and 2 hold the honey jar,
// 3 and 4 the strawberry jar.
constexpr float kWallStops[] = {702, 835, 957, 957};
// Thinner than a wall, so no step of the spoon jumps over one; bounded for any finger jump.
constexpr float kSpoonStride = 5;
// At 5 units a step this covers 2000 units; a longer jump is still walked in 400 steps, each of
// them longer than the stride.
constexpr int kMaxSpoonSteps = 400;

constexpr float kDrinkCelebration = 2;
constexpr float kEatCelebration = 6;

// Each row names the member that receives the sprite, or none for plain scenery. The jars are
// split into a back at z 4 and a front at z 6, so the spoon at z 5 dips between them. Walls 1 to 4
// are indices 0 to 3 of jarWalls, in the same order as kWallStops.
app::Rows<B> breakfastRows() {
    const app::StartState hidden{.visible = false};
    const app::StartState spoonStart{.anchor = kSpoonAnchor};
    const app::StartState hiddenSpoon{.visible = false, .anchor = kSpoonAnchor};
    const app::Frames milkFalling{"MILK_DEPTH_%d.png", 1, 10, 0.1f, app::kForever};
    // clang-format off
    return {
        {Sprite, {},                    "BreakFast_bg.png",                       {512, 384},  S::Fit, 0},
        {Sprite, {},                    "Breakfast_chair.png",                    {512, 384},  S::Fit, 0},
        {Sprite, &B::bodySprite,        app::artFile(Art::BreakfastBody),         kCharacter,  S::Fit, 0},
        {Sprite, &B::face,              app::artFile(Art::BreakfastHappyFace),    kCharacter,  S::Fit, 0},
        {Sprite, &B::eyes,              app::artFile(Art::BreakfastEyes, 1),      kCharacter,  S::Fit, 0},
        {Sprite, &B::holdingHand,       "Breakfast_Hand.png",                     {380, 250},  S::Fit, 10, hidden},
        {Sprite, {},                    "Breakfast_table.png",                    {512, 384},  S::Fit, 0},
        {Sprite, &B::mouthTarget,       kMarker,                                  {485, 457},  S::Fit, 0,  hidden},
        {Sprite, {},                    "Breakfast_bowl_part_2.png",              {183, 210},  S::Fit, 5},
        {Sprite, &B::cereal,            "Breakfast_chocos1.png",                  {183, 210},  S::Fit, 5},
        {Sprite, {},                    "Breakfast_bowl_part_1.png",              {183, 210},  S::Fit, 5},
        {Sprite, &B::bowlTarget,        kMarker,                                  {196, 220},  S::Fit, 5,  hidden},
        {Sprite, {},                    "Breakfast_honney_2_jam_jar.png",         {809, 219},  S::Fit, 4},
        {Sprite, {},                    "Breakfast_honney_1_jam_jar.png",         {809, 219},  S::Fit, 6},
        {Sprite, &B::honeyTarget,       kMarker,                                  {810, 202},  S::Fit, 5,  hidden},
        {Sprite, {},                    "Breakfast_strawberry_2_jam_jar.png",     {951, 239},  S::Fit, 4},
        {Sprite, {},                    "Breakfast_strawberry_1_jam_jar.png",     {951, 239},  S::Fit, 6},
        {Sprite, &B::strawberryTarget,  kMarker,                                  {954, 226},  S::Fit, 5,  hidden},
        {Sprite, {&B::jarWalls, 0},     kWall,                                    {738, 230},  S::Fit, 10, hidden},
        {Sprite, {&B::jarWalls, 1},     kWall,                                    {866, 230},  S::Fit, 10, hidden},
        {Sprite, {&B::jarWalls, 2},     kWall,                                    {877, 250},  S::Fit, 10, hidden},
        {Sprite, {&B::jarWalls, 3},     kWall,                                    {1008, 250}, S::Fit, 10, hidden},
        {Sprite, &B::milkCarton,        "Breakfast_milkbox.png",                  kCarton,     S::Fit, kCartonZ},
        {Sprite, &B::bowlStream,        "Breakfast_milk_drop_1.png",              {192, 312},  S::Fit, 8,  hidden, {.frames = milkFalling}},
        {Sprite, &B::mugBack,           kMugBackImage,                            kMugPlace,   S::Fit, 4},
        {Sprite, &B::milkInMug,         "Breakfast_MilkInMug_1.png",              kMilkInMug,  S::Fit, 4},
        {Sprite, &B::mugStream,         "Breakfast_milk_drop_1.png",              {293, 408},  S::Fit, 8,  hidden, {.frames = milkFalling}},
        {Sprite, &B::mugFront,          "Breakfast_mug_part_2.png",               kMugPlace,   S::Fit, 4},
        {Sprite, &B::mugTarget,         kMarker,                                  {309, 306},  S::Fit, 4,  hidden},
        {Sprite, &B::mugRim,            kMarker,                                  kRimParked,  S::Fit, 4,  hidden},
        {Sprite, {},                    "BreakFast_plet.png",                     {537, 234},  S::Fit, 5},
        {Sprite, &B::bread,             "BreakFast_bread.png",                    kBreadPlace, S::Fit, 5},
        {Sprite, &B::breadJam,          "BreakFast_honny_jam.png",                kBreadPlace, S::Fit, 5,  hidden},
        {Sprite, &B::spoon,             "BreakFast_spoon.png",                    kSpoon,      S::Fit, 5,  spoonStart},
        {Sprite, &B::jamSpoon,          "BreakFast_spoon_on_jam_honny.png",       kSpoon,      S::Fit, 5,  hiddenSpoon},
        {Sprite, &B::spoonTip,          kMarker,                                  kTipParked,  S::Fit, 5,  hidden},
    };
    // clang-format on
}

// Builds the file list by putting each number from first to last into the pattern, which must hold
// exactly one integer conversion. For "Breakfast_chocos%d.png" with 1 and 4 that gives four files.
// Both ends are included, and first above last gives an empty list.
engine::TimedAction* framesOnce(const char* pattern, int first, int last, float delay) {
    engine::FrameAnimation animation;
    for (int k = first; k <= last; ++k) {
        // snprintf cuts a name longer than 127 characters short instead of writing past the
        // buffer.
        char name[128];
        std::snprintf(name, sizeof name, pattern, k);
        animation.files.emplace_back(name);
    }
    animation.delayPerFrame = delay;
    return act::animate(std::move(animation));
}

}  // namespace

bool BreakFast_View::init() {
    if (!prologue()) return false;

    // Fills the sprite members, so it has to come before the blink timer and the touches that use
    // them.
    app::build(*this, breakfastRows());
    addHomeButton();
    schedule(kBlink, app::kBlinkInterval, [this](float dt) { Eye_Animation(dt); });

    epilogue();
    return true;
}

// Only the spoon is picked up here, because it must go on following a finger that a jar wall has
// separated from it. Carton, mug and bread are picked up by the moves themselves, whenever the
// point lies inside them.
bool BreakFast_View::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    // While another finger holds a thing, this one picks nothing up.
    if (inside(spoon, updateTouchPoint(touch)) && grip.allows(touch)) {
        spoonHeld = 1;
        grip.take(touch);
    }
    return true;
}

void BreakFast_View::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    // Every step below moves a thing: what another finger holds stays with it.
    if (!grip.allows(touch)) return;
    moveThings(p);
    // Asked after the steps have run, so that holding() sees a thing that has just reached its
    // target as no longer held.
    grip.settle(touch, holding());
}

// The order matters because each step changes the states the next one reads. A pour that starts
// over the mug sets cartonState to kPouring, and the bowl and drink steps of the same move then
// return at once.
void BreakFast_View::moveThings(Vec2 p) {
    pourIntoMug(p);
    pourIntoBowl(p);
    drink(p);
    // Eating and spreading are alternatives: with the jam on the bread the spoon is done.
    if (breadState == kJamSpread && draggedFood != kMug)
        eat(p);
    else
        spreadJam(p);
}

// Sends home whatever was dropped short of its target, while things that reached theirs are left
// to their animations.
void BreakFast_View::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
    if (!grip.allows(touch)) return;
    grip.release();
    draggedFood = kNoFood;
    // The carton can be in hand only while the bowl or the mug still waits for milk, hence the two
    // tests. A pouring carton is skipped: it stays tilted until its callback returns it.
    if (bowlState == kBowlDry && cartonState == kCartonReady) returnCarton();
    if (mugState == kMugEmpty && cartonState == kCartonReady) returnCarton();
    if (mugState == kMugFilled) putMugBack();
    putSpoonBack();
    spoonHeld = 0;
    // Bread that has its jam but missed the mouth goes back to the plate together with the jam
    // layer. Once eaten it is left alone, or the bite steps would be disturbed.
    if (breadState == kJamSpread)
        for (engine::Sprite* part : {bread, breadJam}) part->setPosition(design(kBreadPlace));
}

// Drags the carton while the point is inside it and starts the pour when it overlaps the mug's
// marker. The carton then jumps to a fixed tilted pose and stops following the finger.
void BreakFast_View::pourIntoMug(Vec2 p) {
    if (mugState != kMugEmpty || cartonState != kCartonReady || !inside(milkCarton, p)) return;
    milkCarton->setLocalZOrder(kLiftedZ);
    milkCarton->setPosition(p);
    if (!overlap(milkCarton, mugTarget)) return;
    mugStream->setVisible(true);
    milkCarton->setPosition(design(kPouringOverMug));
    milkCarton->setRotation(kPouringTilt);
    milkInMug->runAction(framesOnce("Breakfast_MilkInMug_%d.png", 1, 4, kPourFrameDelay));
    runAction(act::sequence({act::delay(kPourSeconds), act::call([this] { Mug_Milk_Done(); })}));
    // The mug counts as filled from the start of the pour, which rules out a second one. Drinking
    // still has to wait, because drink() also needs the carton to be ready, and Mug_Milk_Done()
    // makes it so 2 s later.
    mugState = kMugFilled;
    cartonState = kPouring;
}

// Works like pourIntoMug() with its own target, pose and frames. bowlState allows one pour, and no
// task is counted for it.
void BreakFast_View::pourIntoBowl(Vec2 p) {
    if (bowlState != kBowlDry || cartonState != kCartonReady || !inside(milkCarton, p)) return;
    milkCarton->setLocalZOrder(kLiftedZ);
    milkCarton->setPosition(p);
    if (!overlap(milkCarton, bowlTarget)) return;
    bowlStream->setVisible(true);
    milkCarton->setPosition(design(kPouringOverBowl));
    milkCarton->setRotation(kPouringTilt);
    cereal->runAction(framesOnce("Breakfast_chocos%d.png", 1, 4, kPourFrameDelay));
    runAction(act::sequence({act::delay(kPourSeconds), act::call([this] { Bowl_Milk_Done(); })}));
    bowlState = kBowlPoured;
    cartonState = kPouring;
}

void BreakFast_View::drink(Vec2 p) {
    // The mug stays put while the carton pours, while the bread is at the mouth, and while this
    // touch drags the bread, so the mouth takes one thing at a time.
    if (mugState != kMugFilled || cartonState != kCartonReady || breadAtMouth() ||
        !inside(mugBack, p) || draggedFood == kBread)
        return;
    // Stays set until the touch ends, which keeps moveThings() from also picking up the bread when
    // the mug passes over it.
    draggedFood = kMug;
    mugBack->setPosition(p);
    milkInMug->setPosition(p + design(kMilkOffset));
    mugFront->setPosition(p);
    mugRim->setPosition(p + design(kRimOffset));
    for (engine::Sprite* part : {mugBack, milkInMug, mugFront}) part->setLocalZOrder(kLiftedZ);

    const engine::Rect mouth{kMouthOrigin.x * sx, kMouthOrigin.y * sy, kMouthSide * sx,
                             kMouthSide * sy};
    // At scale 1 the mouth spans x 465 to 475 and y 407 to 417. A mug centred on (461, 356) puts
    // the centre of its rim at (470, 412), in the middle of it.
    if (!mugRim->boundingBox().intersectsRect(mouth)) return;
    mugBack->setPosition(design(kMugAtMouth));
    milkInMug->setPosition(design(kMilkAtMouth));
    mugFront->setPosition(design(kMugAtMouth));
    // Leaving kMugFilled ends the drag: further moves fail the first test, and lifting the finger
    // no longer puts the mug back before the 2 s are over.
    mugState = kMilkDrunk;
    mugFront->setVisible(false);
    milkInMug->setVisible(false);
    holdingHand->setVisible(true);
    mugBack->setTexture(kMugAtMouthImage);
    mugBack->runAction(
        act::sequence({act::delay(kDrinkSeconds), act::call([this] { Milk_Drinking_Done(); })}));
}

// Needs the mug away from the mouth and the point inside the bread. Bread and jam layer move
// together until the bread meets the mouth marker; from then on the animations move the bread.
void BreakFast_View::eat(Vec2 p) {
    if (mugAtMouth() || !inside(bread, p)) return;
    draggedFood = kBread;
    bread->setPosition(p);
    breadJam->setPosition(p);
    if (!overlap(bread, mouthTarget)) return;

    playEatingFaces();
    const bool honey = jamType == kHoney;
    // The bite pictures, the steps down and the shrinking run side by side on the bread, for 4 s,
    // about 4 s and 10 s. The pictures depend on the jam, and the separate jam layer is hidden
    // below.
    bread->runAction(framesOnce(honey ? "BreakFast_honey_%d.png" : "BreakFast_strawberry_%d.png", 1,
                                4, kBiteFrameDelay));
    bread->setPosition(design(kBreadAtMouth));
    // Each step a jump: a move of 0.0001 s (the last of 0.00001 s).
    bread->runAction(act::sequence({
        act::delay(kBiteStepGap),
        act::moveTo(0.0001f, design(kBiteSteps[0])),
        act::delay(kBiteStepGap),
        act::moveTo(0.0001f, design(kBiteSteps[1])),
        act::delay(kBiteStepGap),
        act::moveTo(0.0001f, design(kBiteSteps[2])),
        act::delay(kBiteStepGap),
        act::moveTo(0.00001f, design(kBiteSteps[3])),
    }));
    bread->runAction(act::scaleTo(kShrinkSeconds, 0));
    breadJam->setVisible(false);
    // From here moveThings() takes the spreading branch, which returns at once because the spoon
    // is used up, so the bread cannot be eaten twice.
    breadState = kBreadEaten;
    countTask(eatTaskDone, kEatCelebration);
}

// Moves the spoon first and then tests its tip, first against the jars and then against the bread.
// The finger need not be inside the spoon, only above the floor line.
void BreakFast_View::spreadJam(Vec2 p) {
    if (spoonHeld != 1 || spoonUsable != kSpoonReady || !(p.y > kSpoonFloor * sy)) return;
    moveSpoonTowards(p);

    // Dipping into the other jar before spreading replaces the jam. jamType also outlives the
    // touch, so a spoon let go with jam on it still carries it when picked up again.
    if (overlap(spoonTip, honeyTarget)) {
        jamSpoon->setVisible(true);
        jamSpoon->setTexture("BreakFast_spoon_on_jam_honny.png");
        jamType = kHoney;
    } else if (overlap(spoonTip, strawberryTarget)) {
        jamSpoon->setVisible(true);
        jamSpoon->setTexture("BreakFast_spoon_on_jam_strawberry.png");
        jamType = kStrawberry;
    }

    // The jam layer is still hidden at this point, but it already lies on the bread and so serves
    // as the target.
    if ((jamType == kHoney || jamType == kStrawberry) && overlap(spoonTip, breadJam)) {
        jamSpoon->setVisible(false);
        breadJam->setVisible(true);
        breadJam->setTexture(jamType == kHoney ? "BreakFast_honny_jam.png"
                                               : "BreakFast_strawberry_jam.png");
        putSpoonBack();
        breadState = kJamSpread;
        spoonUsable = kSpoonUsed;
    }
}

// Walks in a straight line from the spoon's present place to p and gives up the rest of the way at
// the first wall.
void BreakFast_View::moveSpoonTowards(Vec2 p) {
    // A finger may jump further in one move than a wall is thick: the spoon walks there in short
    // steps, so it meets every wall on the way and stops at the first.
    const Vec2 from = spoon->position();
    const Vec2 way = p - from;
    const float stride = kSpoonStride * meanScale();
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    // At scale 1 a move by (39, 80) is 89 units long; 89 / 5 = 17.8, so it takes 18 steps. A move
    // of zero length still gets one step, which avoids dividing by zero and keeps the wall test.
    const int steps = std::clamp(int(std::ceil(length / stride)), 1, kMaxSpoonSteps);
    for (int k = 1; k <= steps; ++k) {
        // The last step uses p itself, so rounding cannot leave the spoon beside the finger.
        placeSpoon(k == steps ? p : from + way * (float(k) / float(steps)));
        if (stopSpoonAtWalls()) {
            // Stopped on the way: at the wall's stop, at the finger's height, as a short move
            // would have left it.
            placeSpoon({spoon->position().x, p.y});
            // The new height may bring the spoon against a wall again, so the stop is applied once
            // more.
            stopSpoonAtWalls();
            return;
        }
    }
}

// Keeps the plain spoon, the jam-covered one and the tip probe together. All spoon moves towards
// the finger go through here, so the tip is in its proper place before spreadJam() tests it.
void BreakFast_View::placeSpoon(Vec2 at) {
    spoon->setPosition(at);
    jamSpoon->setPosition(at);
    spoonTip->setPosition(at.x, at.y - kTipDrop * sy);
}

// Each wall is tested against the x that the wall before it may have set, so if several stop the
// spoon, the last one decides.
bool BreakFast_View::stopSpoonAtWalls() {
    bool stopped = false;
    for (size_t i = 0; i < jarWalls.size(); ++i) {
        if (!overlap(jarWalls[i], spoon)) continue;
        const float x = kWallStops[i] * sx;
        // Only x is replaced. Each part keeps its own y, because the tip hangs lower than the
        // spoon.
        for (engine::Sprite* part : {spoon, jamSpoon, spoonTip})
            part->setPosition(x, part->position().y);
        stopped = true;
    }
    return stopped;
}

// For a boy frame 0 is normal and frame 9 happy; for a girl the test flips both. This relies on
// kFaceFrames being even: an odd count would end on the starting face.
void BreakFast_View::playEatingFaces() {
    // A boy starts on the normal face and ends happy; a girl the other way round.
    const bool boy = app::currentCharacter().boy;
    const std::string normal = app::artFile(Art::BreakfastNormalFace);
    const std::string happy = app::artFile(Art::BreakfastHappyFace);
    engine::FrameAnimation faces;
    for (int k = 0; k < kFaceFrames; ++k)
        faces.files.push_back((k % 2 == 0) == boy ? normal : happy);
    faces.delayPerFrame = kFaceFrameDelay;
    face->runAction(act::animate(std::move(faces)));
}

// Resetting the z order is more than looks: a ready carton left at kLiftedZ would make holding()
// report it as still in hand.
void BreakFast_View::returnCarton() {
    milkCarton->setRotation(0);
    milkCarton->setLocalZOrder(kCartonZ);
    milkCarton->setPosition(design(kCarton));
}

void BreakFast_View::putMugBack() {
    mugBack->setPosition(design(kMugPlace));
    milkInMug->setPosition(design(kMilkInMug));
    mugFront->setPosition(design(kMugPlace));
    for (engine::Sprite* part : {mugBack, milkInMug, mugFront}) part->setLocalZOrder(kMugRestZ);
}

// All three parts go to the same point, without the tip's drop. That is enough at rest, since
// placeSpoon() sets the tip again before it is next tested.
void BreakFast_View::putSpoonBack() {
    for (engine::Sprite* part : {spoon, jamSpoon, spoonTip}) part->setPosition(design(kSpoon));
}

void BreakFast_View::Mug_Milk_Done() {
    mugStream->setVisible(false);
    returnCarton();
    cartonState = kCartonReady;
}

void BreakFast_View::Bowl_Milk_Done() {
    bowlStream->setVisible(false);
    returnCarton();
    cartonState = kCartonReady;
}

// Moving the mug away also makes mugAtMouth() false, which lets the bread be eaten. The milk stays
// hidden, so the mug comes back empty, and mugState stays kMilkDrunk, so it is neither refilled
// nor drunk again.
void BreakFast_View::Milk_Drinking_Done() {
    putMugBack();
    holdingHand->setVisible(false);
    mugFront->setVisible(true);
    mugBack->setTexture(kMugBackImage);
    cartonState = kCartonReady;
    countTask(drinkTaskDone, kDrinkCelebration);
}

// The delay of the task finished last is the one used: bread first and drink second gives 2 s, the
// other way round 6 s. The flag is passed by reference so that a repeated call changes nothing.
void BreakFast_View::countTask(int& doneFlag, float delay) {
    if (doneFlag == 1) return;
    doneFlag = 1;
    ++tasksDone;
    if (tasksDone == kTasks)
        runAction(act::sequence({act::delay(delay), act::call([this] { Next_View(); })}));
}

bool BreakFast_View::holding() const {
    // The carton follows the finger lifted until it pours; mug and bread until they reach the
    // mouth; the spoon until it has spread its jam.
    const bool carton = cartonState == kCartonReady && milkCarton->localZOrder() == kLiftedZ;
    const bool mug = draggedFood == kMug && mugState == kMugFilled;
    const bool bread = draggedFood == kBread && breadState == kJamSpread;
    const bool spoonInHand = spoonHeld == 1 && spoonUsable == kSpoonReady;
    return carton || mug || bread || spoonInHand;
}

// An exact comparison, which relies on drink() placing the mug from the same constant; a tolerance
// could take a mug dragged close by for one at the mouth.
bool BreakFast_View::mugAtMouth() const { return mugBack->position().x == kMugAtMouth.x * sx; }

bool BreakFast_View::breadAtMouth() const { return bread->position().x == kBreadAtMouth.x * sx; }

void BreakFast_View::Eye_Animation(float) { app::blinkEyes(eyes, Art::BreakfastEyes); }
