/*
 * Builds the listener kinds through one template that autoreleases each new object, so callers get
 * a pointer they need not release themselves.
 */
#include "engine/core/Listeners.h"

namespace engine {
namespace {
template <class T>
T* autoreleased() {
    T* listener = new T();
    listener->autorelease();
    return listener;
}
}  // namespace

SingleTouchListener* SingleTouchListener::create() { return autoreleased<SingleTouchListener>(); }
MultiTouchListener* MultiTouchListener::create() { return autoreleased<MultiTouchListener>(); }
KeyListener* KeyListener::create() { return autoreleased<KeyListener>(); }

}  // namespace engine
