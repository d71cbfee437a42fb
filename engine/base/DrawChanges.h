#pragma once
// One count of everything that can change what is drawn (a node's look or place, the tree's
// shape, a picture's pixels), so a frame in which nothing happened is known at once. The
// node and texture setters bump it; screens never need to.
#include <cstdint>

namespace engine {

inline uint64_t& drawChangeCounter() {
    static uint64_t count = 0;  // main thread only, like the tree
    return count;
}
inline void noteDrawChange() { ++drawChangeCounter(); }
inline uint64_t drawChanges() { return drawChangeCounter(); }

}  // namespace engine
