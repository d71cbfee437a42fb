#include "engine/base/Ref.h"

#include <cassert>

namespace engine {
namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

void Ref::release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) { pool().push_back(object); }

void AutoreleasePool::drain() {
    // Releasing can destroy objects whose destructors autorelease others: keep going until
    // empty. The two lists trade places so neither gives its storage back between frames.
    static std::vector<Ref*> batch;
    static bool draining = false;
    if (draining) return;  // a destructor asking for a drain: the loop below goes on anyway
    draining = true;
    while (!pool().empty()) {
        batch.swap(pool());
        for (Ref* object : batch) object->release();
        batch.clear();
    }
    draining = false;
}

size_t AutoreleasePool::pending() { return pool().size(); }

}  // namespace engine
