/*
 * Keeps the tree of nodes, turns positions into transforms and hands actions, timers and event
 * listeners to the services of the Director, which know a node by its address. Adding a child
 * retains it and, under a running parent, enters it; removing runs exit, cleanup and release in
 * that order. Sorting and the parent transform are put off until someone asks, so setters only
 * mark them stale. The running and paused flags decide whether newly added actions and timers
 * start at once or wait.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Both counters are shared by all nodes and incremented before use, so the first value given out
// is 1 and an arrival of 0 means the node was never added or reordered.
uint64_t nextArrival = 0;
uint64_t nextDrawId = 0;
// The key of the per-frame update timer; user keys never start with '<'.
const std::string kUpdateKey = "<update>";
}  // namespace

Node::Node() : drawId_(++nextDrawId) {}

Node* Node::create() {
    Node* node = new (std::nothrow) Node();
    if (!node) return nullptr;
    node->autorelease();
    return node;
}

// The services hold this node's address, so their entries go first. A child may outlive its parent
// through another reference; its parent pointer is therefore cleared before the release.
Node::~Node() {
    Director& director = Director::instance();
    director.events().removeAllFor(this);
    director.scheduler().unscheduleAll(this);
    director.actions().removeAll(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z the child already has.
    if (child) addChild(child, child->z_);
}

void Node::addChild(Node* child, int z) {
    if (!child) return;
    if (child->parent_) {
        ENGINE_LOG_WARN("node", "a %s already has a parent", child->typeName());
        return;
    }
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    // A fresh number on each insertion, so a child removed and added again goes behind its equals.
    child->arrival_ = ++nextArrival;
    // Appending keeps the order unless the last child has a higher z: after z 0 and 5, adding 5
    // needs no sort, adding 3 does. The flag is never set back to true here, since earlier
    // children may still be unsorted.
    if (!children_.empty() && children_.back()->z_ > z) childrenSorted_ = false;
    children_.push_back(child);
    noteDrawChange();
    // Comes last, so that onEnter already finds the parent, the z and the list in place.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, z);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Exit and cleanup run while the parent pointer is still set, so overrides can reach the
    // parent and the scene. Without cleanup the actions and timers stay paused and go on when the
    // child enters again.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit or cleanup may have changed the list; look again before erasing.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // May destroy the child, so nothing below touches it.
    child->release();
    noteDrawChange();
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> leaving;
    // The list is emptied before any callback runs. A child that an onExit or cleanup adds here
    // lands in the new list and is not removed by this loop.
    leaving.swap(children_);
    childrenSorted_ = true;
    noteDrawChange();
    for (Node* child : leaving) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Returns the live list, not a copy: callers that run code which may add or remove children have
// to copy it first.
const std::vector<Node*>& Node::children() const {
    if (!childrenSorted_) sortChildren();
    return children_;
}

void Node::sortChildren() const {
    // std::sort does not keep equal elements in order, so the arrival number breaks ties. Children
    // with (z, arrival) of (1, 7), (0, 9) and (1, 3) come out as (0, 9), (1, 3), (1, 7).
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

Scene* Node::scene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null when the topmost node is not a Scene, as in a subtree not yet added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    // A node whose z changes counts as the latest arrival among its new equals.
    arrival_ = ++nextArrival;
    if (parent_) parent_->childrenSorted_ = false;
    noteDrawChange();
}

// --- geometry --------------------------------------------------------------------------------

const AffineTransform& Node::toParentTransform() const {
    if (!transformDirty_) return toParent_;
    // The anchor is moved to the origin first, so scale and rotation turn about it, and then to
    // its place in the parent. With size 100 by 50, anchor (0.5, 0.5), position (0, 0) and the
    // anchor ignored, it stands at (50, 25): the corner is at (0, 0) at scale 1 and at (-50, -25)
    // at scale 2.
    const Vec2 anchorInPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    const Vec2 anchorStands = anchorIgnored_ ? position_ + anchorInPoints : position_;
    toParent_ = AffineTransform::translation(-anchorInPoints.x, -anchorInPoints.y)
                    .then(AffineTransform::scaling(scaleX_ * orbitSquash_, scaleY_))
                    .then(AffineTransform::rotationClockwise(rotation_))
                    .then(AffineTransform::translation(anchorStands.x, anchorStands.y));
    transformDirty_ = false;
    return toParent_;
}

AffineTransform Node::toWorldTransform() const {
    // Applies the node's own transform first, then each ancestor's up to the root. The product is
    // not cached, because a moving ancestor does not mark its descendants dirty.
    AffineTransform t = toParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->toParentTransform());
    return t;
}

AffineTransform Node::fromWorldTransform() const { return toWorldTransform().inverted(); }

Vec2 Node::toNodeSpace(Vec2 world) const { return fromWorldTransform().apply(world); }

Vec2 Node::toWorldSpace(Vec2 local) const { return toWorldTransform().apply(local); }

Rect Node::boundingBox() const { return toParentTransform().applyToRect({{0, 0}, contentSize_}); }

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // Passing the paused flag makes an action started before onEnter wait until the node runs.
    if (action) Director::instance().actions().add(action, this, paused_);
    return action;
}

void Node::stopAllActions() { Director::instance().actions().removeAll(this); }

void Node::stopAction(Action* action) {
    // The target check keeps a node from stopping an action that runs on another one.
    if (action && action->target() == this) Director::instance().actions().remove(action);
}

void Node::stopActionByTag(int tag) { Director::instance().actions().removeByTag(tag, this); }

Action* Node::actionByTag(int tag) const {
    return Director::instance().actions().findByTag(tag, this);
}

size_t Node::runningActionCount() const { return Director::instance().actions().count(this); }

// --- timers ----------------------------------------------------------------------------------

void Node::scheduleOnce(const std::string& key, float delay, Timer fn) {
    // Interval 0 and repeat 0 leave a single call after the delay.
    Director::instance().scheduler().schedule(this, key, std::move(fn), 0, 0, delay, paused_);
}

void Node::schedule(const std::string& key, float interval, Timer fn) {
    Director::instance().scheduler().schedule(this, key, std::move(fn), interval,
                                              Scheduler::kForever, 0, paused_);
}

void Node::scheduleUpdate() {
    Director::instance().scheduler().schedule(
        this, kUpdateKey, [this](float dt) { update(dt); }, 0, Scheduler::kForever, 0, paused_);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(this, key);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

// This includes the per-frame update, which is an ordinary timer under its own key.
void Node::unscheduleAll() { Director::instance().scheduler().unscheduleAll(this); }

void Node::pauseTimersAndActions() {
    // Remembered as well as passed on, so that actions and timers added during the pause are held
    // too.
    paused_ = true;
    Director::instance().scheduler().pause(this);
    Director::instance().actions().pause(this);
}

void Node::resumeTimersAndActions() {
    paused_ = false;
    Director::instance().scheduler().resume(this);
    Director::instance().actions().resume(this);
}

// --- life ------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited: a child added from now on is entered by addChild
    // itself, and the loop below skips it as already running.
    running_ = true;
    resumeTimersAndActions();
    // A child's onEnter may change the list; walk a copy, holding each child while it enters.
    const std::vector<Node*> now = children();
    for (Node* child : now) {
        RefPtr<Node> keep(child);
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    running_ = false;
    pauseTimersAndActions();
    const std::vector<Node*> now = children();
    for (Node* child : now) {
        RefPtr<Node> keep(child);
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Only actions and timers go; the node keeps its children and its place in the tree.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    const std::vector<Node*> now = children();
    for (Node* child : now) {
        RefPtr<Node> keep(child);
        if (child->parent_ == this) child->cleanup();
    }
}

void Node::draw(Painter&, const AffineTransform&, float) {}

}  // namespace engine
