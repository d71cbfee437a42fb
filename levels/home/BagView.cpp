/*
 * Builds the packing scene from a table of things and runs the drag that fills the bag. A thing's
 * number, 1 to 9, links its button, its packed picture and its table row, each at the index one
 * lower. A touch stores a number in selectedItem, its moves drag that button, and contact with the
 * packed picture calls pack(), which ends by letting Bag_Complete() test the count. A packed thing
 * has no flag of its own: its button's x position is the record, so code that moves buttons must
 * leave packed ones alone.
 */
#include "levels/home/BagView.h"

#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"

using engine::Vec2;
namespace act = engine::act;

const app::StateTable<BagView> BagView::kStates = {
    {"selectedItem", &BagView::selectedItem},
    {"placedCount", &BagView::placedCount},
};

namespace {

using enum app::Kind;
using S = app::Scale;
using V = BagView;

struct Thing {
    const char* button;
    Vec2 buttonAt;
    float scale;  // times (sx, sy)
    float rotation;
    const char* packed;
    Vec2 packedAt;
};

// Numbered 1..9 in the order a touch looks for them.
// clang-format off
constexpr Thing kThingTable[V::kThings] = {
    {"BagView_Thumb_book1-button.png", {824, 590}, 0.9f, 0,   "BagView_bag_book-1.png", {357, 342}},
    {"BagView_Thumb_book2-button.png", {742, 598}, 0.9f, 0,   "BagView_bag_book-2.png", {214, 342}},
    {"BagView_pencil1-button.png",     {635, 285}, 1,    -90, "BagView_pencil-1.png",   {276, 121}},
    {"BagView_pencil2-button.png",     {635, 224}, 1,    -90, "BagView_pencil-2.png",   {276, 95}},
    {"BagView_pen1-button.png",        {632, 170}, 1,    -90, "BagView_pen-1.png",      {274, 154}},
    {"BagView_pen2-button.png",        {632, 116}, 1,    -90, "BagView_pen2.png",       {274, 190}},
    {"BagView_eraser-button.png",      {931, 146}, 1,    0,   "BagView_eraser.png",     {360, 574}},
    {"BagView_trawzer-button.png",     {913, 372}, 1,    0,   "BagView_trawzer.png",    {242, 573}},
    {"BagView_scale-button.png",       {787, 292}, 1,    0,   "BagView_scale.png",      {286, 468}},
};
// clang-format on

// A packed thing's button stands at this x (times sx), outside the window; it also marks the
// thing as packed.
constexpr float kPackedX = 2500;
constexpr float kLift = 700;
constexpr float kSlide = 250;
constexpr float kSlideSeconds = 1;
constexpr float kEndDelay = 2;
constexpr int kFireworksZ = 10;
constexpr Vec2 kFireworks[] = {{353, 641}, {663, 450}};

// The z column makes a packed thing look tucked in: packed pictures at 0 lie behind the bag parts
// at 5, while the buttons at 6 pass in front of both.
app::Rows<V> bagRows() {
    // clang-format off
    app::Rows<V> rows = {
        {Sprite, &V::bagBackground, "bag_view_bg.png",        {512, 384}, S::Fit, 0},
        {Sprite, &V::bagBody,       "BagView_bag.png",        {284, 401}, S::Fit, 0},
        {Sprite, {&V::bagParts, 0}, "BagView_bag-part-1.png", {291, 471}, S::Fit, 5},
        {Sprite, {&V::bagParts, 1}, "BagView_bag-part-2.png", {242, 568}, S::Fit, 5},
        {Sprite, {&V::bagParts, 2}, "BagView_bag-part-3.png", {359, 576}, S::Fit, 5},
        {Sprite, {&V::bagParts, 3}, "BagView_bag-part-4.png", {285, 145}, S::Fit, 5},
    };
    // clang-format on
    for (size_t i = 0; i < V::kThings; ++i) {
        const Thing& t = kThingTable[i];
        rows.push_back({Sprite,
                        {&V::itemButtons, i},
                        t.button,
                        t.buttonAt,
                        S::Fit,
                        6,
                        {.times = {t.scale, t.scale}, .rotation = t.rotation}});
    }
    // Hidden but already in place, because onTouchesMoved() tests the dragged button against these
    // pictures before they are shown.
    for (size_t i = 0; i < V::kThings; ++i)
        rows.push_back({Sprite,
                        {&V::bagItems, i},
                        kThingTable[i].packed,
                        kThingTable[i].packedAt,
                        S::Fit,
                        0,
                        {.visible = false}});
    return rows;
}

}  // namespace

bool BagView::init() {
    if (!prologue()) return false;

    app::build(*this, bagRows());
    dropIntoPlace(bagBody);
    for (engine::Sprite* part : bagParts) dropIntoPlace(part);
    for (engine::Sprite* button : itemButtons) dropIntoPlace(button);
    addHomeButton();

    epilogue();
    return true;
}

// Lifted, then sent back by a move of no duration: in place from the first frame.
void BagView::dropIntoPlace(engine::Sprite* node) {
    // The target is read before the lift; read afterwards, it would be the lifted place and the
    // node would stay up there.
    const Vec2 place = node->position();
    node->setPosition(place.x, place.y + kLift * sy);
    node->runAction(act::bounceOut(act::moveTo(0, place)));
}

bool BagView::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    // While another finger holds a thing, this one picks nothing up.
    if (!grip.allows(touch)) return true;
    // Packed buttons stand outside the window, so a touch does not find them here. With no hit
    // selectedItem stays 0.
    for (int thing = 1; thing <= kThings; ++thing)
        if (inside(itemButtons[thing - 1], p)) {
            selectedItem = thing;
            break;
        }
    grip.settle(touch, selectedItem != 0);
    return true;
}

void BagView::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    if (!grip.isHeldBy(touch)) return;
    // The range test comes first: with nothing selected, 0 would index the arrays at -1.
    if (selectedItem < 1 || selectedItem > kThings || packed(selectedItem)) return;
    engine::Sprite* button = itemButtons[selectedItem - 1];
    button->setPosition(p);
    // Packed, it is out of the hand: another finger may pick up the next.
    if (overlap(button, bagItems[selectedItem - 1])) pack(selectedItem);
    // After pack() selectedItem is 0, so the grip learns within the same move that this finger is
    // empty.
    grip.settle(touch, selectedItem != 0);
}

void BagView::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    updateTouchPoint(touch);
    // Another finger's thing stays in its hand.
    if (!grip.allows(touch)) return;
    grip.release();
    // Packed buttons are skipped: sent back, one would make packed() false again and could be
    // counted twice.
    for (int thing = 1; thing <= kThings; ++thing)
        if (!packed(thing))
            itemButtons[thing - 1]->setPosition(design(kThingTable[thing - 1].buttonAt));
    selectedItem = 0;
}

bool BagView::packed(int thing) const {
    // The exact float comparison works because pack() stores this same product.
    return itemButtons[thing - 1]->position().x == kPackedX * sx;
}

void BagView::pack(int thing) {
    engine::Sprite* button = itemButtons[thing - 1];
    button->setVisible(false);
    button->setPosition(kPackedX * sx, button->position().y);
    bagItems[thing - 1]->setVisible(true);
    playEffect(app::kClickSound);
    // The count must go up before Bag_Complete() compares it. Clearing selectedItem stops the same
    // finger from dragging the parked button back.
    ++placedCount;
    selectedItem = 0;
    Bag_Complete();
}

void BagView::Bag_Complete() {
    if (placedCount != kThings) return;
    for (Vec2 at : kFireworks) {
        auto* fireworks = engine::ParticleSystem::create("Fireworks.plist");
        fireworks->setPosition(design(at));
        fireworks->setScale(sx, sy);
        fireworks->setVisible(true);
        addChild(fireworks, kFireworksZ);
    }
    // One offset for all keeps the bag, its parts and its contents aligned: the body goes from 284
    // to 534 and the first pencil from 276 to 526, in design units.
    const Vec2 slide{kSlide * sx, 0};
    auto slideOver = [&](engine::Sprite* node) {
        node->runAction(act::bounceOut(act::moveTo(kSlideSeconds, node->position() + slide)));
    };
    slideOver(bagBody);
    for (engine::Sprite* part : bagParts) slideOver(part);
    for (engine::Sprite* item : bagItems) slideOver(item);
    runAction(act::sequence({act::delay(kEndDelay), act::call([this] { Next_View(); })}));
    playEffect("Good_Job.mp3");
}
