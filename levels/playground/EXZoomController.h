#pragma once
// Pan and zoom for a node larger than the window: one finger drags it, two fingers scale it,
// and the window always stays covered by the node's bounding rectangle. The controller is an
// invisible layer that listens to multi-touch events itself and moves and scales `node`.
#include <map>

#include "engine/actions/Actions.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class EXZoomController : public engine::Layer {
  public:
    static constexpr int kHistorySize = 12;
    struct HistoryEntry {
        float time = 0;
        engine::Vec2 point;  // world coordinates
    };

    // Null when initialisation fails.
    static EXZoomController* controllerWithNode(engine::Node* node);
    bool initWithNode(engine::Node* node);
    const char* typeName() const override { return "EXZoomController"; }

    // --- rectangles ---------------------------------------------------------------------
    void setBoundingRect(engine::Rect rect);  // in node's coordinates
    engine::Rect getBoundingRect() const;
    void setWindowRect(engine::Rect rect);  // in world coordinates
    engine::Rect getWindowRect() const;
    // The smallest scale at which the bounding rectangle still covers the window.
    float getOptimalZoomOutLimit() const;
    // Kept for callers written against touch priorities; touches always come through the
    // controller's own listener.
    void enableWithTouchPriority(int priority, bool swallowsTouches);
    void disable();

    // --- positioning --------------------------------------------------------------------
    engine::Vec2 boundPos(engine::Vec2 position) const;
    void updatePosition(engine::Vec2 position);
    void centerOnPoint(engine::Vec2 point);
    void centerOnPoint(engine::Vec2 point, float damping);
    void centerOnPoint(engine::Vec2 point, float duration, float rate);

    // --- one finger ---------------------------------------------------------------------
    void beginScroll(engine::Vec2 point);
    void recordScrollPoint(engine::Touch* touch);
    void moveScroll(engine::Vec2 point);
    void endScroll(engine::Vec2 point);
    void updateTime(float dt);
    engine::Vec2 getHistoricSpeed() const;

    // --- two fingers --------------------------------------------------------------------
    void beginZoom(engine::Vec2 p0, engine::Vec2 p1);
    void moveZoom(engine::Vec2 p0, engine::Vec2 p1);
    void endZoom(engine::Vec2 p0, engine::Vec2 p1);
    void handleDoubleTapAt(engine::Vec2 point);
    void zoomInOnPoint(engine::Vec2 point, float duration);
    void zoomOutOnPoint(engine::Vec2 point, float duration);
    void zoomOnPoint(engine::Vec2 point, float duration, float scale);

    // --- touch handlers -----------------------------------------------------------------
    void onTouchesBegan(const engine::TouchList& touches, engine::Event* event);
    void onTouchesMoved(const engine::TouchList& touches, engine::Event* event);
    void onTouchesEnded(const engine::TouchList& touches, engine::Event* event);
    void onTouchesCancelled(const engine::TouchList& touches, engine::Event* event);
    // The layer's own multi-touch dispatch, when switched on, lands in the same handlers.
    void touchesBegan(const engine::TouchList& t, engine::Event* e) override {
        onTouchesBegan(t, e);
    }
    void touchesMoved(const engine::TouchList& t, engine::Event* e) override {
        onTouchesMoved(t, e);
    }
    void touchesEnded(const engine::TouchList& t, engine::Event* e) override {
        onTouchesEnded(t, e);
    }
    void touchesCancelled(const engine::TouchList& t, engine::Event* e) override {
        onTouchesCancelled(t, e);
    }

    // The action tag of the fling that may follow a one-finger scroll.
    static constexpr int kFlingActionTag = 0x5a11;

    bool recenterOnPinch = true;
    float zoomRate = 0.002f;
    float zoomInLimit = 1.5f;
    float zoomOutLimit = 1.0f;
    float flingMultiplier = 400;
    float scrollDamping = 0.4f;
    float pinchDamping = 0.9f;
    float pinchMinChange = 3.0f;
    float doubleTapDuration = 0.2f;

    engine::Node* node = nullptr;  // not retained
    engine::Vec2 boundsBottomLeft, boundsTopRight;
    engine::Vec2 windowBottomLeft, windowTopRight;
    float scrollTime = 0;
    int historyCount = 0;
    HistoryEntry history[kHistorySize];
    engine::Vec2 scrollAnchor;
    float pinchStartDistance = 0;
    float pinchStartScale = 1;
    // Until the first pinch has begun, a second finger landing on its own begins it; later
    // pinches begin only with two fingers landing together.
    bool pinchBegun = false;

  private:
    static constexpr int kNoFinger = -1;
    engine::Vec2 touchInNode(engine::Touch* touch) const;
    engine::Vec2 centringTarget(engine::Vec2 point, float damping) const;
    void runZoom(engine::Vec2 point, float duration, float scale);
    void fling();
    void startPinch(engine::Vec2 p0, engine::Vec2 p1);
    // A finger down besides `touch`, or null.
    engine::Touch* otherFinger(const engine::Touch* touch) const;

    // The fingers down now, by id (kept once, though an event may arrive twice).
    std::map<int, engine::RefPtr<engine::Touch>> fingers_;
    // The finger whose landing began the first pinch, while it is down.
    int pinchFinger_ = kNoFinger;
};

// A scale-to that keeps a point of the controller's node at the window centre as it goes.
class EXZoomControllerScale : public engine::ScaleTo {
  public:
    // Null when initialisation fails (no controller).
    static EXZoomControllerScale* actionWithDuration(float duration, float scale,
                                                     EXZoomController* controller,
                                                     engine::Vec2 point);
    bool initWithDuration(float duration, float scale, EXZoomController* controller,
                          engine::Vec2 point);
    void update(float t) override;

    engine::RefPtr<EXZoomController> controller;
    engine::Vec2 point;  // in the node's coordinates

  private:
    EXZoomControllerScale() : ScaleTo(0, 1, 1) {}
};
