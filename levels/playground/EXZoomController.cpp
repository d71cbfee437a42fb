#include "levels/playground/EXZoomController.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/Globals.h"
#include "engine/core/Director.h"
#include "engine/core/Listeners.h"
#include "engine/core/Touch.h"

using engine::Rect;
using engine::Vec2;

namespace {

// The fling after a one-finger scroll: a short move that slows down towards its target.
constexpr float kFlingDuration = 0.3f;
constexpr float kFlingEaseRate = 2.0f;
constexpr int kFlingMinHistory = 3;      // more recorded points than this
constexpr float kFlingMinSpeedSq = 25;   // squared length of the fling vector
constexpr float kHistoryMaxGap = 0.25f;  // seconds between neighbouring history entries
constexpr int kHistoryDirectionFrom = 4;
constexpr float kHistoryMaxTurn = 0.1f;

Vec2 unit(Vec2 v) {
    const float length = v.length();
    return length > 0 ? v / length : Vec2{};
}

// One axis of boundPos: keep [windowLow, windowHigh] inside the scaled [boundsLow, boundsHigh].
float boundAxis(float position, float s, float offset, float boundsLow, float boundsHigh,
                float windowLow, float windowHigh) {
    // At this position the lower bound sits exactly on the window's lower edge; any further and a
    // gap would open there. With s 2, bounds 0 to 1000, window 0 to 800 and offset -500, the
    // position may range from -700 (800 - 2000 + 500) to 500.
    const float maxPos = windowLow - s * boundsLow - offset;
    if (position > maxPos) return maxPos;
    const float minPos = windowHigh - s * boundsHigh - offset;
    return position < minPos ? minPos : position;
}

}  // namespace

EXZoomController* EXZoomController::controllerWithNode(engine::Node* node) {
    auto* controller = new (std::nothrow) EXZoomController();
    if (!controller) return nullptr;
    if (!controller->initWithNode(node)) {
        delete controller;
        return nullptr;
    }
    controller->autorelease();
    return controller;
}

bool EXZoomController::initWithNode(engine::Node* target) {
    if (!Layer::init()) return false;
    node = target;
    const engine::Size content = node ? node->contentSize() : engine::Size{};
    // Defaults only: the bounds cover the node's whole content and the window the whole screen
    // until `setBoundingRect` or `setWindowRect` replaces them. Bounds are in the node's unscaled
    // units, as `boundPos` multiplies them by the scale.
    boundsBottomLeft = {0, 0};
    boundsTopRight = {content.width, content.height};
    const engine::Size window = engine::Director::instance().windowSize();
    windowBottomLeft = {0, 0};
    windowTopRight = {window.width, window.height};
    scrollTime = 0;
    historyCount = 0;
    for (HistoryEntry& entry : history) entry = {};
    scrollAnchor = {0, 0};

    // No cancelled handler here: cancellations only come through the layer's own dispatch.
    auto* listener = engine::MultiTouchListener::create();
    listener->began = [this](const engine::TouchList& t, engine::Event* e) {
        onTouchesBegan(t, e);
    };
    listener->moved = [this](const engine::TouchList& t, engine::Event* e) {
        onTouchesMoved(t, e);
    };
    listener->ended = [this](const engine::TouchList& t, engine::Event* e) {
        onTouchesEnded(t, e);
    };
    engine::Director::instance().events().addWithSceneGraphPriority(listener, this);
    return true;
}

void EXZoomController::setBoundingRect(Rect rect) {
    boundsBottomLeft = rect.origin;
    boundsTopRight = rect.origin + Vec2{rect.size.width, rect.size.height};
}

Rect EXZoomController::getBoundingRect() const {
    const Vec2 size = boundsTopRight - boundsBottomLeft;
    return {boundsBottomLeft, {size.x, size.y}};
}

void EXZoomController::setWindowRect(Rect rect) {
    windowBottomLeft = rect.origin;
    windowTopRight = rect.origin + Vec2{rect.size.width, rect.size.height};
}

Rect EXZoomController::getWindowRect() const {
    const Vec2 size = windowTopRight - windowBottomLeft;
    return {windowBottomLeft, {size.x, size.y}};
}

// Finds the smallest scale at which the bounds still cover the window on both axes, hence the
// larger ratio: bounds of 2048 x 1024 in a window of 1024 x 768 give 0.5 and 0.75, so 0.75. An
// axis without extent counts as 1 to avoid dividing by zero.
float EXZoomController::getOptimalZoomOutLimit() const {
    const float w = boundsTopRight.x - boundsBottomLeft.x;
    const float h = boundsTopRight.y - boundsBottomLeft.y;
    const float rx = w == 0 ? 1 : (windowTopRight.x - windowBottomLeft.x) / w;
    const float ry = h == 0 ? 1 : (windowTopRight.y - windowBottomLeft.y) / h;
    return std::max(rx, ry);
}

void EXZoomController::enableWithTouchPriority(int, bool) {}

void EXZoomController::disable() {}

// `node` stands with its unscaled lower-left corner at its position and is scaled about its
// anchor point, so a point p of the node is shown at position + s * p + (1 - s) * anchor.
Vec2 EXZoomController::boundPos(Vec2 position) const {
    const float s = node->scale();
    const engine::Size content = node->contentSize();
    const Vec2 anchor = node->anchorPoint();
    const float ox = (1 - s) * content.width * anchor.x;
    const float oy = (1 - s) * content.height * anchor.y;
    return {boundAxis(position.x, s, ox, boundsBottomLeft.x, boundsTopRight.x, windowBottomLeft.x,
                      windowTopRight.x),
            boundAxis(position.y, s, oy, boundsBottomLeft.y, boundsTopRight.y, windowBottomLeft.y,
                      windowTopRight.y)};
}

void EXZoomController::updatePosition(Vec2 position) { node->setPosition(boundPos(position)); }

void EXZoomController::centerOnPoint(Vec2 point) { centerOnPoint(point, 1.0f); }

// The gap between the window centre and the point is measured in the node's own units; the
// node moves in its parent's, which are s times larger. Scaling the step by s makes damping 1
// show the point exactly at the centre at any scale, as a drag step is scaled too.
Vec2 EXZoomController::centringTarget(Vec2 point, float damping) const {
    const Vec2 centre = node->toNodeSpace((windowTopRight + windowBottomLeft) / 2);
    return node->position() + (centre - point) * (damping * node->scale());
}

void EXZoomController::centerOnPoint(Vec2 point, float damping) {
    node->setPosition(boundPos(centringTarget(point, damping)));
}

// The second argument is a duration here but a damping in the two-argument form. The target is
// fixed when the move starts, at the scale of that moment, so a later scale change is not
// followed.
void EXZoomController::centerOnPoint(Vec2 point, float duration, float rate) {
    const Vec2 target = boundPos(centringTarget(point, 1));
    node->runAction(engine::act::easeOut(engine::act::moveTo(duration, target), rate));
}

void EXZoomController::beginScroll(Vec2 point) {
    scrollTime = 0;
    historyCount = 0;
    scrollAnchor = point;
    schedule("updateTime", 0, [this](float dt) { updateTime(dt); });
}

void EXZoomController::recordScrollPoint(engine::Touch* touch) {
    // A ring: once it is full the newest point overwrites the oldest, while `historyCount` goes on
    // counting and so also tells where the newest lies.
    history[historyCount % kHistorySize] = {scrollTime, touch->location()};
    ++historyCount;
}

void EXZoomController::moveScroll(Vec2 point) {
    // Both points are in node coordinates, so their difference needs the scale to become a step in
    // the parent's. With damping 1 and no limit reached, the step brings the grabbed point back
    // under the finger, which is why the anchor is not updated between moves.
    const Vec2 delta = (point - scrollAnchor) * scrollDamping * node->scale();
    node->setPosition(boundPos(node->position() + delta));
}

void EXZoomController::endScroll(Vec2) {
    unschedule("updateTime");
    fling();
}

void EXZoomController::fling() {
    if (historyCount <= kFlingMinHistory) return;
    const Vec2 v = getHistoricSpeed() * flingMultiplier * node->scale();
    if (v.x * v.x + v.y * v.y <= kFlingMinSpeedSq) return;
    // Bounded before the move starts, so the fling slows down towards the edge instead of being
    // cut off there.
    const Vec2 target = boundPos(node->position() + v);
    node->stopActionByTag(kFlingActionTag);
    engine::Action* move =
        engine::act::easeOut(engine::act::moveTo(kFlingDuration, target), kFlingEaseRate);
    move->setTag(kFlingActionTag);
    node->runAction(move);
}

void EXZoomController::updateTime(float dt) { scrollTime += dt; }

// Averages, over neighbouring recent points, the displacement times the seconds between them;
// `flingMultiplier` applies to that product, not to a distance per second. Steps of 20 units in
// 0.02 s and 10 units in 0.04 s along one axis add 0.4 each and average 0.4. The walk runs from
// newest to oldest and stops at the first gap that is too long, so movement before a pause does
// not count. With no usable pair the result is zero.
Vec2 EXZoomController::getHistoricSpeed() const {
    Vec2 sum;
    int used = 0;
    const int count = std::min(historyCount, kHistorySize);
    if (count == 0) return {};
    const HistoryEntry* newer = &history[(historyCount - 1) % kHistorySize];
    for (int i = 1; i < count; ++i) {
        const HistoryEntry& entry = history[(historyCount - 1 - i) % kHistorySize];
        const float elapsed = newer->time - entry.time;
        if (elapsed > kHistoryMaxGap) break;
        // Only the first few points may turn freely; later ones must keep the direction.
        if (i >= kHistoryDirectionFrom &&
            (unit(newer->point) - unit(entry.point)).length() / 2 > kHistoryMaxTurn)
            break;
        sum += (newer->point - entry.point) * elapsed;
        ++used;
        newer = &entry;
    }
    return used == 0 ? Vec2{} : sum / float(used);
}

void EXZoomController::beginZoom(Vec2 p0, Vec2 p1) {
    // Distance and scale are kept from the start of the pinch, and `moveZoom` computes each scale
    // from them, so rounding does not build up from move to move.
    pinchStartDistance = p0.distance(p1);
    pinchStartScale = node->scale();
    scrollAnchor = node->toNodeSpace(Vec2::midpoint(p0, p1));
}

void EXZoomController::moveZoom(Vec2 p0, Vec2 p1) {
    const float d = p0.distance(p1);
    // The change is measured from the start of the pinch, not from the last move, so when the
    // fingers return close to their first distance the node keeps the scale it last had.
    if (std::fabs(d - pinchStartDistance) < pinchMinChange) return;
    float scale = pinchStartScale + (d - pinchStartDistance) * zoomRate * pinchDamping;
    if (scale > zoomInLimit)
        scale = zoomInLimit;
    else if (scale < zoomOutLimit)
        scale = zoomOutLimit;
    node->setScale(scale);
    if (recenterOnPinch)
        centerOnPoint(scrollAnchor, scrollDamping);
    else
        node->setPosition(boundPos(node->position()));
}

void EXZoomController::endZoom(Vec2, Vec2) {}

// Switches between the two limits by the side of their middle on which the scale lies: with limits
// 0.5 and 1 the middle is 0.75, so a scale of 0.8 goes out to 0.5 and 0.6 goes in to 1. Exactly at
// the middle it zooms out.
void EXZoomController::handleDoubleTapAt(Vec2 point) {
    const float middle = (zoomInLimit + zoomOutLimit) / 2;
    runZoom(point, doubleTapDuration, node->scale() >= middle ? zoomOutLimit : zoomInLimit);
}

void EXZoomController::zoomInOnPoint(Vec2 point, float duration) {
    runZoom(point, duration, zoomInLimit);
}

void EXZoomController::zoomOutOnPoint(Vec2 point, float duration) {
    runZoom(point, duration, zoomOutLimit);
}

// Unlike a pinch, this passes the scale on without clamping it to the zoom limits.
void EXZoomController::zoomOnPoint(Vec2 point, float duration, float scale) {
    runZoom(point, duration, scale);
}

void EXZoomController::runZoom(Vec2 point, float duration, float scale) {
    if (auto* action = EXZoomControllerScale::actionWithDuration(duration, scale, this, point))
        node->runAction(action);
}

Vec2 EXZoomController::touchInNode(engine::Touch* touch) const {
    return node->toNodeSpace(touch->location());
}

engine::Touch* EXZoomController::otherFinger(const engine::Touch* touch) const {
    for (const auto& [id, finger] : fingers_)
        if (id != touch->id()) return finger.get();
    return nullptr;
}

void EXZoomController::startPinch(Vec2 p0, Vec2 p1) {
    historyCount = 0;  // so ending the scroll does not fling
    endScroll(p0);
    beginZoom(p0, p1);
    pinchBegun = true;
}

void EXZoomController::onTouchesBegan(const engine::TouchList& touches, engine::Event*) {
    if (touches.empty()) return;
    // Fingers whose lift went unseen (input was off) are no longer down.
    if (engine::Director::instance().events().activeTouches() <= touches.size()) fingers_.clear();
    for (engine::Touch* t : touches) fingers_[t->id()] = t;
    node->stopActionByTag(kFlingActionTag);  // a new touch catches the sliding world
    if (touches.size() > 1) {
        startPinch(touches[0]->location(), touches[1]->location());
        return;
    }
    engine::Touch* landed = touches[0];
    // The usual way on a device: the second finger lands after the first. The first pinch then
    // starts from where both fingers are, not from a distance no pinch has measured yet.
    engine::Touch* other = otherFinger(landed);
    if (other && (!pinchBegun || pinchFinger_ == landed->id())) {
        pinchFinger_ = landed->id();
        startPinch(other->location(), landed->location());
        return;
    }
    recordScrollPoint(landed);
    // Taken as a point in the controller's own coordinates, as the listener belongs to it.
    beginScroll(node->toNodeSpace(toWorldSpace(landed->location())));
}

void EXZoomController::onTouchesMoved(const engine::TouchList& touches, engine::Event*) {
    // `Check_Touch` holds back movement only; the beginning and end of a touch are still handled.
    if (Check_Touch != 1 || touches.empty()) return;
    if (touches.size() == 1) {
        recordScrollPoint(touches[0]);
        moveScroll(touchInNode(touches[0]));
    } else {
        moveZoom(touches[0]->location(), touches[1]->location());
    }
}

void EXZoomController::onTouchesEnded(const engine::TouchList& touches, engine::Event*) {
    if (touches.empty()) return;
    for (engine::Touch* t : touches) {
        fingers_.erase(t->id());
        if (t->id() == pinchFinger_) pinchFinger_ = kNoFinger;
    }
    if (touches.size() == 1) {
        recordScrollPoint(touches[0]);
        endScroll(touchInNode(touches[0]));
    } else {
        endZoom(touches[0]->location(), touches[1]->location());
        beginScroll(touchInNode(touches[1]));
    }
}

void EXZoomController::onTouchesCancelled(const engine::TouchList& touches, engine::Event* event) {
    onTouchesEnded(touches, event);
}

// --- EXZoomControllerScale --------------------------------------------------------------------

EXZoomControllerScale* EXZoomControllerScale::actionWithDuration(float duration, float scale,
                                                                 EXZoomController* controller,
                                                                 Vec2 point) {
    auto* action = new (std::nothrow) EXZoomControllerScale();
    if (!action) return nullptr;
    if (!action->initWithDuration(duration, scale, controller, point)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool EXZoomControllerScale::initWithDuration(float duration, float scale,
                                             EXZoomController* zoomController, Vec2 centred) {
    // Without a controller there is nothing to keep centred.
    if (!zoomController) return false;
    duration_ = duration < 0 ? 0 : duration;
    endX_ = endY_ = scale;
    controller = zoomController;
    point = centred;
    return true;
}

// The scale must change first, since `centerOnPoint` reads it. Updates before the end approach the
// point by the scroll damping; the last one uses 1, so the point ends at the window centre, or as
// near to it as the bounds allow.
void EXZoomControllerScale::update(float t) {
    ScaleTo::update(t);
    controller->centerOnPoint(point, t < 1 ? controller->scrollDamping : 1.0f);
}
