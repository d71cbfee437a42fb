#pragma once
// The node tree. A node stands with its anchor point at `position` in its parent's coordinates,
// is scaled and rotated (positive degrees clockwise) around that anchor, and owns its children.
// Drawing order: lower z first, equal z in order of insertion, children with z < 0 before their
// parent and the rest after it. Changing z keeps that rule; the node then counts as the latest
// arrival among its new equals. Every setter that changes how or where a node draws, or the
// tree's shape, is counted (drawChanges), so the compositor redraws only what changed without
// the screens doing anything; a node kind that draws reports its box (drawnBounds).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/DrawChanges.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Painter;
class Texture;
class Scene;

class Node : public Ref {
  public:
    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // For the node dump and scripts: "Node", "Sprite", "Layer", ...
    virtual const char* typeName() const { return "Node"; }
    // The image file the node shows, empty when it shows none.
    virtual std::string imageName() const { return {}; }
    // The picture it holds to draw (a sprite's texture, a label's text), null when none: what
    // the memory figures count.
    virtual const Texture* picture() const { return nullptr; }

    // --- tree -------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    // Removing stops the child's actions and timers (when `cleanup`).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* parent() const { return parent_; }
    Node* childByTag(int tag) const;
    // In drawing order.
    const std::vector<Node*>& children() const;
    Scene* scene() const;  // the scene this node is in, or null

    // --- properties -------------------------------------------------------------------------
    void setPosition(Vec2 p) {
        position_ = p;
        dirty();
    }
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        dirty();
    }
    Vec2 anchorPoint() const { return anchor_; }
    // Layers and scenes stand with their bottom-left corner at `position` but still scale and
    // rotate around their anchor.
    void setAnchorIgnoredForPosition(bool ignored) {
        anchorIgnored_ = ignored;
        dirty();
    }
    bool anchorIgnoredForPosition() const { return anchorIgnored_; }
    void setScale(float s) {
        scaleX_ = scaleY_ = s;
        dirty();
    }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        dirty();
    }
    void setScaleX(float s) {
        scaleX_ = s;
        dirty();
    }
    void setScaleY(float s) {
        scaleY_ = s;
        dirty();
    }
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degrees) {
        rotation_ = degrees;
        dirty();
    }
    float rotation() const { return rotation_; }
    virtual void setOpacity(uint8_t o) {
        opacity_ = o;
        changed();
    }
    uint8_t opacity() const { return opacity_; }
    virtual void setColor(Color3B c) {
        color_ = c;
        changed();
    }
    Color3B color() const { return color_; }
    // Whether this node's opacity multiplies into its children's (off by default).
    void setCascadeOpacity(bool on) {
        cascadeOpacity_ = on;
        changed();
    }
    bool cascadeOpacity() const { return cascadeOpacity_; }
    void setVisible(bool v) {
        visible_ = v;
        changed();
    }
    bool isVisible() const { return visible_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& name() const { return name_; }
    virtual void setContentSize(Size s) {
        contentSize_ = s;
        dirty();
    }
    Size contentSize() const { return contentSize_; }
    virtual void setFlippedX(bool f) {
        flippedX_ = f;
        changed();
    }
    bool isFlippedX() const { return flippedX_; }
    void setBlendFunc(BlendFunc f) {
        blend_ = f;
        changed();
    }
    BlendFunc blendFunc() const { return blend_; }
    // Node-local offset used by the orbit-camera flip: the horizontal squash of a card turning
    // about its vertical axis (1 = facing the viewer, 0 = edge on, negative = seen from behind).
    void setOrbitSquash(float f) {
        orbitSquash_ = f;
        dirty();
    }
    float orbitSquash() const { return orbitSquash_; }

    // The axis-aligned box of the transformed content rectangle, in the parent's coordinates.
    Rect boundingBox() const;

    // --- coordinates ------------------------------------------------------------------------
    const AffineTransform& toParentTransform() const;
    AffineTransform toWorldTransform() const;
    AffineTransform fromWorldTransform() const;
    Vec2 toNodeSpace(Vec2 world) const;
    Vec2 toWorldSpace(Vec2 local) const;

    // --- actions ----------------------------------------------------------------------------
    Action* runAction(Action* action);  // returns it
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    size_t runningActionCount() const;

    // --- timers (keyed per node; scheduling an existing key replaces it) --------------------
    using Timer = std::function<void(float dt)>;
    void scheduleOnce(const std::string& key, float delay, Timer fn);
    // First call one interval after scheduling; interval 0 means every frame.
    void schedule(const std::string& key, float interval, Timer fn);
    void scheduleUpdate();  // calls update(dt) every frame
    void unschedule(const std::string& key);
    void unscheduleUpdate();
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();
    virtual void update(float /*dt*/) {}

    // Timers and actions of this node alone stop and go on.
    void pauseTimersAndActions();
    void resumeTimersAndActions();

    // --- life in a running scene ------------------------------------------------------------
    virtual void onEnter();  // the node joined the running tree: its timers and actions run
    virtual void onExit();   // it left: they pause
    bool isRunning() const { return running_; }
    // Stops this node's and its descendants' actions and timers for good.
    virtual void cleanup();

    // Draws this node alone (not its children). `toSurface` maps node coordinates to surface
    // pixels; `opacity` is the displayed opacity 0..1.
    virtual void draw(Painter& painter, const AffineTransform& toSurface, float opacity);
    // Brings up to date what draw() reads (a label's text drawn anew for another surface
    // scale), called before a frame is drawn, so that draw() only reads and parts of a frame
    // can be drawn side by side.
    virtual void prepareDraw() {}

    // Stable order of insertion among equal z.
    uint64_t arrivalOrder() const { return arrival_; }

    // --- for drawing only what changed ------------------------------------------------------
    // Unique for the run (an address may be reused by a later node).
    uint64_t drawId() const { return drawId_; }
    // Bumped by every setter that changes how this node itself draws.
    uint64_t changes() const { return changes_; }
    // The surface box `draw` paints within, for the same `toSurface`; empty when it paints
    // nothing. A node kind that draws says so here.
    virtual Rect drawnBounds(const AffineTransform& /*toSurface*/) const { return {}; }
    // For a node that draws several separate things (particles): their boxes, so a change
    // redraws them and not the space between. False when the one box is all there is to say.
    virtual bool drawnPieces(const AffineTransform& /*toSurface*/,
                             std::vector<Rect>& /*pieces*/) const {
        return false;
    }
    // The version of a picture the node shows whose pixels change in place (a canvas).
    virtual uint64_t pictureVersion() const { return 0; }
    // The surface box within which its picture drew differently since version `since` of
    // pictureVersion(), drawn with `toSurface`; false when it cannot tell (then all of it).
    virtual bool changedPictureBounds(uint64_t /*since*/, const AffineTransform& /*toSurface*/,
                                      Rect& /*bounds*/) const {
        return false;
    }
    // The surface box `draw` covers with fully opaque pixels (replacing what was under it).
    virtual Rect opaqueBounds(const AffineTransform& /*toSurface*/, float /*opacity*/) const {
        return {};
    }

  protected:
    Node();
    void dirty() {
        transformDirty_ = true;
        changed();
    }
    // What this node draws changed (a setter of a node kind calls it).
    void changed() {
        ++changes_;
        noteDrawChange();
    }

  private:
    void sortChildren() const;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenSorted_ = true;
    Vec2 position_;
    Vec2 anchor_;
    bool anchorIgnored_ = false;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, orbitSquash_ = 1;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool visible_ = true;
    int z_ = 0;
    int tag_ = -1;
    std::string name_;
    Size contentSize_;
    bool flippedX_ = false;
    BlendFunc blend_ = BlendFunc::normal();
    bool running_ = false;
    bool paused_ = true;  // timers and actions held (not running, or paused by hand)
    uint64_t arrival_ = 0;
    uint64_t drawId_;
    uint64_t changes_ = 0;
    mutable AffineTransform toParent_;
    mutable bool transformDirty_ = true;
    // Where the event dispatcher last met this node walking the running tree in drawing order.
    friend class EventDispatcher;
    uint64_t visitStamp_ = 0;
    uint32_t visitIndex_ = 0;
};

}  // namespace engine
