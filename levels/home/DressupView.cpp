/*
 * Builds the dressing screen from a table of sprites and turns touch releases into worn garments.
 * Each garment has a wardrobe picture, a worn picture that starts hidden and an availability
 * state, all found by the same index. A release goes through onTouchesEnded() to putOn(), which
 * flips the state, shows the worn picture and raises the count. When the count reaches kGarments,
 * Change_Clothes() adds the stars and queues the move to the next view. The blink runs beside this
 * on its own schedule.
 */
#include "levels/home/DressupView.h"

#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"

using engine::Vec2;
namespace act = engine::act;
using app::Garment;

// clang-format off
const app::StateTable<DressupView> DressupView::kStates = {
    {"garmentAvailable.bottom", &DressupView::garmentAvailable, size_t(Garment::Bottom)},
    {"garmentAvailable.socks",  &DressupView::garmentAvailable, size_t(Garment::Socks)},
    {"garmentAvailable.shoes",  &DressupView::garmentAvailable, size_t(Garment::Shoes)},
    {"garmentAvailable.tie",    &DressupView::garmentAvailable, size_t(Garment::Tie)},
    {"garmentAvailable.top",    &DressupView::garmentAvailable, size_t(Garment::Top)},
    {"garmentsWorn",            &DressupView::garmentsWorn},
};
// clang-format on

namespace {

using app::Art;
using enum app::Kind;
using S = app::Scale;
using D = DressupView;

constexpr Vec2 kCharacter{250, 378};
// All five worn pictures share this one point, so where a garment sits on the body is set inside
// its picture, not here.
constexpr Vec2 kWornAt{249, 384};
constexpr Vec2 kStarsAt{247, 437};
constexpr int kStarsZ = 10;
// Seconds for each half of the pulse, so a whole pulse takes 0.4 s.
constexpr float kPulseHalf = 0.2f;
constexpr float kCelebrationDelay = 2;
constexpr const char* kBlink = "Eye_Animation";

// A release tests the wardrobe in this order; it is also the order of the arrays.
constexpr Garment kTestOrder[] = {Garment::Bottom, Garment::Socks, Garment::Shoes, Garment::Tie,
                                  Garment::Top};

// Index of a garment in `wardrobeThumbs`, `wornGarments` and `garmentAvailable`; the three must
// keep the same order.
size_t at(Garment g) { return static_cast<size_t>(g); }

// Only the set of the character's gender is made. Every node at z 0, so creation order is
// drawing order: the worn garments stack bottom, socks, shoes, top, tie.
app::Rows<D> dressRows() {
    // Read while init() builds the rows: the character must be chosen before that, and a later
    // change does not reach sprites already made.
    const app::Character& who = app::currentCharacter();
    auto thumb = [&](Garment g) { return app::garmentThumbFile(g, who); };
    auto worn = [&](Garment g) { return app::garmentWornFile(g, who); };
    const app::StartState hidden{.visible = false};
    // clang-format off
    return {
        {Sprite, {},                                    "Dressup_Background.png",         {512, 384}, S::Fit},
        {Sprite, {},                                    "Dressup_Cupboardcupboard.png",   {746, 420}, S::Fit},
        {Sprite, &D::bodySprite,                        app::artFile(Art::DressBody),     kCharacter, S::Fit},
        {Sprite, &D::face,                              app::artFile(Art::DressFace),     kCharacter, S::Fit},
        {Sprite, &D::eyes,                              app::artFile(Art::DressEyes, 1),  kCharacter, S::Fit},
        {Sprite, {&D::wardrobeThumbs, at(Garment::Bottom)}, thumb(Garment::Bottom),       {645, 415}, S::Fit},
        {Sprite, {&D::wardrobeThumbs, at(Garment::Shoes)},  thumb(Garment::Shoes),        {677, 156}, S::Fit},
        {Sprite, {&D::wardrobeThumbs, at(Garment::Socks)},  thumb(Garment::Socks),        {883, 627}, S::Fit},
        {Sprite, {&D::wardrobeThumbs, at(Garment::Tie)},    thumb(Garment::Tie),          {895, 400}, S::Fit},
        {Sprite, {&D::wardrobeThumbs, at(Garment::Top)},    thumb(Garment::Top),          {649, 573}, S::Fit},
        {Sprite, {&D::wornGarments, at(Garment::Bottom)},   worn(Garment::Bottom),        kWornAt,    S::Fit, 0, hidden},
        {Sprite, {&D::wornGarments, at(Garment::Socks)},    worn(Garment::Socks),         kWornAt,    S::Fit, 0, hidden},
        {Sprite, {&D::wornGarments, at(Garment::Shoes)},    worn(Garment::Shoes),         kWornAt,    S::Fit, 0, hidden},
        {Sprite, {&D::wornGarments, at(Garment::Top)},      worn(Garment::Top),           kWornAt,    S::Fit, 0, hidden},
        {Sprite, {&D::wornGarments, at(Garment::Tie)},      worn(Garment::Tie),           kWornAt,    S::Fit, 0, hidden},
    };
    // clang-format on
}

}  // namespace

bool DressupView::init() {
    // Leaves before any sprite exists, so the sprite pointers are still null after a failed start.
    if (!prologue()) return false;

    app::build(*this, dressRows());
    addHomeButton();
    schedule(kBlink, app::kBlinkInterval, [this](float dt) { Eye_Animation(dt); });

    epilogue();
    return true;
}

void DressupView::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    // The loop does not stop at the first hit: a release where two wardrobe pictures overlap puts
    // on both garments.
    for (Garment g : kTestOrder)
        if (garmentAvailable[at(g)] == kInWardrobe && inside(wardrobeThumbs[at(g)], p)) putOn(g);
}

void DressupView::putOn(Garment g) {
    // Set at once, not when the pulse ends, so another tap on the same picture cannot count the
    // garment twice.
    garmentAvailable[at(g)] = kWorn;
    const float m = meanScale();
    // With a mean scale of 0.5 the picture shrinks to 0.4 and grows back to 0.5. It stays in the
    // wardrobe afterwards.
    wardrobeThumbs[at(g)]->runAction(
        act::sequence({act::scaleTo(kPulseHalf, 0.8f * m), act::scaleTo(kPulseHalf, m)}));
    wornGarments[at(g)]->setVisible(true);
    // Each garment is worn once, so the count reaches 5 once.
    ++garmentsWorn;
    // Tested right after the count rises, so the release that puts on the fifth garment also
    // starts the stars.
    if (garmentsWorn == kGarments) Change_Clothes();
    playEffect(app::kClickSound);
}

void DressupView::Change_Clothes() {
    auto* stars = engine::ParticleSystem::create("Star_Particle.plist");
    stars->setPosition(design(kStarsAt));
    stars->setScale(sx, sy);
    // Above the sprites of dressRows(), which are all at z 0.
    addChild(stars, kStarsZ);
    // The wait runs as an action on the level itself, so the stars show for 2 s before Next_View()
    // is called.
    runAction(act::sequence({act::delay(kCelebrationDelay), act::call([this] { Next_View(); })}));
}

void DressupView::Eye_Animation(float) { app::blinkEyes(eyes, Art::DressEyes); }
