#pragma once
// A finger on the screen. View coordinates are design points with the origin at the top left
// (y down); world coordinates have the origin at the bottom left (y up).
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
  public:
    Touch(int id, Vec2 view) : id_(id), view_(view), previousView_(view), startView_(view) {}
    int id() const { return id_; }
    Vec2 locationInView() const { return view_; }
    Vec2 previousLocationInView() const { return previousView_; }
    Vec2 startLocationInView() const { return startView_; }
    Vec2 location() const;  // world
    Vec2 previousLocation() const;
    Vec2 startLocation() const;
    Vec2 delta() const { return location() - previousLocation(); }
    void moveTo(Vec2 view) {
        previousView_ = view_;
        view_ = view;
    }

  private:
    int id_;
    Vec2 view_, previousView_, startView_;
};

// Which finger holds what a screen lets the child drag. Only that finger moves the thing and
// lets it go; while it holds, another finger neither takes the thing over nor drops it.
//
//   if (grip.allows(touch)) { ...pick up, move, let go...; grip.settle(touch, holding()); }
class Grip {
  public:
    // No finger holds anything, or this one does.
    bool allows(const Touch* touch) const { return finger_ == kNone || finger_ == touch->id(); }
    bool isHeldBy(const Touch* touch) const { return finger_ != kNone && finger_ == touch->id(); }
    bool isHeld() const { return finger_ != kNone; }
    void take(const Touch* touch) { finger_ = touch->id(); }
    void release() { finger_ = kNone; }
    // After `touch` acted: it holds the thing when `holding`, otherwise no finger does.
    void settle(const Touch* touch, bool holding) { finger_ = holding ? touch->id() : kNone; }

  private:
    static constexpr int kNone = -1;
    int finger_ = kNone;
};

class Event {
  public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    bool stopped_ = false;
};

}  // namespace engine
