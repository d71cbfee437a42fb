/*
 * Converts the stored view points to world points through the Director on each call; no world
 * position is cached.
 */
#include "engine/core/Touch.h"

#include "engine/core/Director.h"

namespace engine {

Vec2 Touch::location() const { return Director::instance().viewToWorld(view_); }
Vec2 Touch::previousLocation() const { return Director::instance().viewToWorld(previousView_); }
Vec2 Touch::startLocation() const { return Director::instance().viewToWorld(startView_); }

}  // namespace engine
