#include "levels/playground/PlayGround.h"

#include "app/CharacterArt.h"
#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "levels/playground/EXZoomController.h"

using engine::Vec2;
namespace act = engine::act;
using app::Art;

// clang-format off
const app::StateTable<PlayGround> PlayGround::kStates = {
    {"playState",         &PlayGround::playState},
    {"draggingCharacter", &PlayGround::draggingCharacter},
    {"activity",          &PlayGround::activity},
};
// clang-format on

namespace {

using enum app::Kind;
using S = app::Scale;
using P = PlayGround;

constexpr Vec2 kStart{500, 318};  // where the character stands when the scene opens
constexpr int kCharacterZ = 8;
constexpr float kSpotTimes = 0.5f;  // of the mean scale

// See-saw, for a boy and for a girl.
struct SeesawRide {
    int z;
    Vec2 seat, up, down;
};
constexpr SeesawRide kBoyRide{4, {1340, 380}, {1360, 420}, {1328, 320}};
constexpr SeesawRide kGirlRide{5, {1340, 360}, {1360, 400}, {1328, 310}};
constexpr float kRideStep = 2;
constexpr float kRock = 20;  // degrees either way
constexpr float kSeesawTime = 8;
constexpr Vec2 kAfterSeesaw{1191, 421};

constexpr Vec2 kSlideTop{1847, 375};
constexpr Vec2 kSlideBottom{1847, 150};
constexpr float kSlideDown = 3;
constexpr float kSlideTime = 3.2f;
constexpr Vec2 kAfterSlide{1711, 186};

// The ball rests on one of two spots and flies between them when kicked.
constexpr Vec2 kBallLeft{291, 329};
constexpr Vec2 kBallRight{1025, 329};
constexpr Vec2 kKickFromLeft{237, 399};
constexpr Vec2 kKickFromRight{1076, 396};
constexpr float kKickFrame = 0.5f;
constexpr float kFootballTime = 2;
constexpr float kBallWaits = 1;
constexpr float kBallFlies = 2;
constexpr float kBallHop = 100;
constexpr int kBallHops = 4;

// The boat's round on the pond: where it sails, how long, and which way it faces after.
struct BoatLeg {
    float seconds;
    Vec2 to;
    bool flipped;
};
// clang-format off
constexpr BoatLeg kBoatRound[] = {
    {3.5f, {393, 117}, true},
    {2.0f, {556, 111}, false},
    {2.5f, {378, 182}, true},
    {3.0f, {518, 153}, false},
};
// clang-format on

// The play area, in `Main_Layer`: 2048 x 768 design units. The first row is built before the
// controller, the others after it. Only the set of the character's gender is made.
app::Rows<P> playAreaRows() {
    const app::StartState spot{.visible = false, .times = {kSpotTimes, kSpotTimes}};
    // clang-format off
    return {
        {Sprite, &P::background,       "PLAY_AREA_BG.jpg",          {0, 0},     S::Fit,  0,  {.anchor = {0, 0}}},
        {Sprite, &P::pond,             "POND_PLAY.png",             {438, 127},  S::Fit,  5},
        {Sprite, &P::boat,             "SHIP.png",                  {506, 163},  S::Fit,  5},
        {Sprite, {&P::seesawParts, 0}, "UP_DOWN_1.png",             {1480, 318}, S::Fit,  5},
        {Sprite, {&P::seesawParts, 1}, "UP_DOWN_2.png",             {1480, 318}, S::Fit,  10},
        {Sprite, {&P::seesawParts, 2}, "UP_DOWN_3.png",             {1480, 318}, S::Fit,  5},
        {Sprite, {&P::seesawParts, 3}, "UP_DOWN_4.png",             {1480, 318}, S::Fit,  5},
        {Sprite, &P::seesawSpot,       "Star_Particle_Image.png",   {1338, 343}, S::Mean, 5,  spot},
        {Sprite, &P::slide,            "Slide.png",                 {1850, 250}, S::Fit,  5},
        {Sprite, &P::slideSpot,        "Star_Particle_Image.png",   {1842, 384}, S::Mean, 5,  spot},
        {Sprite, &P::football,         "FOOT_BALL.png",             kBallLeft,   S::Fit,  5},
        {Sprite, &P::characterBody,    app::artFile(Art::PlayBody), kStart,      S::Fit,  kCharacterZ},
        {Sprite, &P::characterFace,    app::artFile(Art::PlayFace), kStart,      S::Fit,  kCharacterZ},
        {Sprite, &P::characterEyes,    app::artFile(Art::PlayEyes), kStart,      S::Fit,  kCharacterZ},
    };
    // clang-format on
}

}  // namespace

PlayGround::~PlayGround() {
    // The shared pointers must not outlive this scene's nodes (compared, never followed).
    if (Main_Layer == world) Main_Layer = nullptr;
    if (controller == zoom) controller = nullptr;
}

bool PlayGround::init() {
    if (!prologue()) return false;
    playState = kIdle;
    // No finger can be on the character of a scene just made; a drag cut off when the last
    // visit was left must not keep the play area from panning.
    Check_Touch = 1;

    Main_Layer = world = engine::Layer::create();
    addChild(world, 0);
    const app::Rows<P> rows = playAreaRows();
    const std::span<const app::Row<P>> all(rows);
    app::build(*this, all.first(1), world);
    setUpController();
    app::build(*this, all.subspan(1), world);
    sailBoat();
    addHomeButton();

    epilogue();
    return true;
}

void PlayGround::setUpController() {
    controller = zoom = EXZoomController::controllerWithNode(world);
    zoom->setWindowRect({0, 0, windowSize.width, windowSize.height});
    zoom->setBoundingRect({0, 0, 2 * windowSize.width, windowSize.height});
    zoom->zoomOutLimit = zoom->getOptimalZoomOutLimit();
    zoom->zoomInLimit = kZoomInLimit;
    addChild(zoom, 0);
    // Both the controller's own listener and the layer's dispatch reach its handlers, so every
    // drag step is applied twice: the world closes 64 % of the gap to the finger per move.
    zoom->setOwnTouchDispatch(true);
}

void PlayGround::sailBoat() {
    auto sail = [this](const BoatLeg& leg) {
        return act::sequence({act::moveTo(leg.seconds, design(leg.to)), act::flipX(leg.flipped)});
    };
    boat->runAction(act::repeatForever(act::sequence(
        {sail(kBoatRound[0]), sail(kBoatRound[1]), sail(kBoatRound[2]), sail(kBoatRound[3])})));
}

// --- touches ------------------------------------------------------------------------------------

Vec2 PlayGround::touchInPlayArea(engine::Touch* touch) {
    touchPoint = world->toNodeSpace(director().viewToWorld(touch->locationInView()));
    return touchPoint;
}

bool PlayGround::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 p = touchInPlayArea(touch);
    if (!characterGrip.isHeld() && inside(characterBody, p)) {
        characterGrip.take(touch);
        draggingCharacter = 1;
        Check_Touch = 2;  // the controller leaves finger movement to the character
    }
    return true;
}

void PlayGround::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    const Vec2 p = touchInPlayArea(touch);
    if (draggingCharacter == 1 && characterGrip.isHeldBy(touch) && playState == kIdle) {
        setCharacterZ(kCharacterZ);
        for (engine::Sprite* s : character()) s->setPosition(p);
    }
    startActivityOnContact();
}

void PlayGround::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    touchInPlayArea(touch);
    releaseTouch(touch);
}

void PlayGround::releaseTouch(engine::Touch* touch) {
    // Another finger lifting leaves the character with the finger that holds it.
    if (!characterGrip.allows(touch)) return;
    characterGrip.release();
    Check_Touch = 1;
    draggingCharacter = 0;
}

// The first test that holds decides; it starts its activity only while none runs.
void PlayGround::startActivityOnContact() {
    const engine::Rect body = characterBody->boundingBox();
    const float bodyX = characterBody->position().x;
    const float ballX = football->position().x;
    auto start = [this](void (PlayGround::*activityStart)()) {
        if (playState != kIdle) return;
        (this->*activityStart)();
        playState = kPlaying;
    };
    const bool onBall = body.intersectsRect(football->boundingBox());
    if (body.intersectsRect(seesawSpot->boundingBox())) {
        start(&PlayGround::UpDown_Method);
    } else if (body.intersectsRect(slideSpot->boundingBox())) {
        start(&PlayGround::Slider_Method);
    } else if (bodyX < ballX) {
        // The ball must rest exactly on its spot: in the air it cannot be kicked.
        if (onBall && ballX == design(kBallLeft).x) start(&PlayGround::FootBall_Play1);
    } else if (bodyX > ballX) {
        if (onBall && ballX == design(kBallRight).x) start(&PlayGround::FootBall_Play2);
    }
}

// --- activities ---------------------------------------------------------------------------------

void PlayGround::UpDown_Method() {
    const SeesawRide& ride = app::currentCharacter().boy ? kBoyRide : kGirlRide;
    characterBody->setTexture(textures().add(app::artFile(Art::PlaySeesawBody)));
    setCharacterZ(ride.z);
    placeCharacter(ride.seat);
    for (engine::Sprite* s : character())
        s->runAction(act::repeatForever(act::sequence(
            {act::moveTo(kRideStep, design(ride.up)), act::moveTo(kRideStep, design(ride.down))})));
    for (engine::Sprite* part : {seesawParts[1], seesawParts[2]})
        part->runAction(act::repeatForever(
            act::sequence({act::rotateTo(kRideStep, kRock), act::rotateTo(kRideStep, -kRock)})));
    runAction(act::sequence({act::delay(kSeesawTime), act::call([this] { Exit_Animation(); })}));
    activity = kSeesaw;
}

void PlayGround::Slider_Method() {
    characterBody->setTexture(textures().add(app::artFile(Art::PlaySlideBody)));
    placeCharacter(kSlideTop);
    for (engine::Sprite* s : character())
        s->runAction(act::moveTo(kSlideDown, design(kSlideBottom)));
    runAction(act::sequence({act::delay(kSlideTime), act::call([this] { Exit_Animation(); })}));
    activity = kSlide;
}

void PlayGround::FootBall_Play1() { kick(kKickFromLeft, kBallRight, false); }

void PlayGround::FootBall_Play2() { kick(kKickFromRight, kBallLeft, true); }

void PlayGround::kick(Vec2 standAt, Vec2 ballTo, bool fromRight) {
    placeCharacter(standAt);
    if (fromRight) characterBody->setFlippedX(true);
    engine::FrameAnimation kickFrames;
    for (int frame = 1; frame <= 3; ++frame)
        kickFrames.files.push_back(app::artFile(Art::PlayKick, frame));
    kickFrames.delayPerFrame = kKickFrame;
    kickFrames.loops = 1;
    characterBody->runAction(act::animate(std::move(kickFrames)));
    runAction(act::sequence({act::delay(kFootballTime), act::call([this] { Exit_Animation(); })}));
    football->runAction(
        act::sequence({act::delay(kBallWaits),
                       act::jumpTo(kBallFlies, design(ballTo), kBallHop * sy, kBallHops)}));
    activity = kFootball;
}

void PlayGround::Exit_Animation() {
    showFullBody();
    for (engine::Sprite* s : character()) s->stopAllActions();
    switch (activity) {
        case kSeesaw:
            for (engine::Sprite* part : {seesawParts[1], seesawParts[2]}) {
                part->stopAllActions();
                part->setRotation(0);
            }
            setCharacterZ(kCharacterZ);
            placeCharacter(kAfterSeesaw);
            break;
        case kSlide:
            setCharacterZ(kCharacterZ);
            placeCharacter(kAfterSlide);
            break;
        case kFootball:
            // The character stays where the kick put it.
            characterBody->setFlippedX(false);
            break;
        default:
            break;
    }
    playState = kIdle;
}

// --- the character ------------------------------------------------------------------------------

void PlayGround::placeCharacter(Vec2 designPoint) {
    for (engine::Sprite* s : character()) s->setPosition(design(designPoint));
}

void PlayGround::setCharacterZ(int z) {
    for (engine::Sprite* s : character()) s->setLocalZOrder(z);
}

void PlayGround::showFullBody() {
    characterBody->setTexture(textures().add(app::artFile(Art::PlayBody)));
}
