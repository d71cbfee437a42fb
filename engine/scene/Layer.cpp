/*
 * Sets up a window-sized node and connects it to the event dispatcher on request, through one
 * multi-touch listener that forwards each touch phase to a virtual handler. Holding that listener
 * is also the on/off state.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/Listeners.h"

namespace engine {

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    setAnchorPoint({0.5f, 0.5f});
    setAnchorIgnoredForPosition(true);
    setContentSize(Director::instance().windowSize());
    return true;
}

void Layer::setOwnTouchDispatch(bool on) {
    if (on == ownTouchDispatch()) return;
    EventDispatcher& events = Director::instance().events();
    if (!on) {
        // Removal needs the listener's pointer, so the reference is given up only afterwards.
        events.remove(ownTouchListener_.get());
        ownTouchListener_ = RefPtr<MultiTouchListener>();
        return;
    }
    MultiTouchListener* listener = MultiTouchListener::create();
    // The callbacks capture a raw this, which is why the destructor takes the listener out of the
    // dispatcher.
    listener->began = [this](const TouchList& t, Event* e) { touchesBegan(t, e); };
    listener->moved = [this](const TouchList& t, Event* e) { touchesMoved(t, e); };
    listener->ended = [this](const TouchList& t, Event* e) { touchesEnded(t, e); };
    listener->cancelled = [this](const TouchList& t, Event* e) { touchesCancelled(t, e); };
    events.addWithSceneGraphPriority(listener, this);
    ownTouchListener_ = listener;
}

Layer::~Layer() {
    if (ownTouchListener_) Director::instance().events().remove(ownTouchListener_.get());
}

}  // namespace engine
